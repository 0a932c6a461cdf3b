#include "GameHost.h"
#include "WindowedHost.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/store/SettingsStore.h"

namespace skarvel {

namespace {

// Opens the player's save, honouring --reset-save. Prints the reason and returns false when the
// game must not start (a damaged save is never replaced silently).
bool OpenSave(const AppOptions& o, const std::string& folder, sk::SettingsStore& store) {
    const std::string path = folder + "/settings.db";
    std::string error;
    if (o.resetSave) {
        const std::string moved = sk::SettingsStore::MoveAside(path, error);
        if (!error.empty()) {
            std::fprintf(stderr, "skarvel: %s\n", error.c_str());
            return false;
        }
        if (!moved.empty()) std::fprintf(stderr, "skarvel: the old save was moved to %s\n", moved.c_str());
    }
    if (!store.Open(path, error)) {
        std::fprintf(stderr, "skarvel: %s\nskarvel: the file was left as it is; run with --reset-save to move it aside and start a new save\n",
                     error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunGame(const AppOptions& o) {
    std::string folder, error;
    if (!sk::ResolveDataFolder(o.dataDir, folder, error)) {
        std::fprintf(stderr, "skarvel: %s\n", error.c_str());
        return 1;
    }
    sk::SettingsStore store;
    if (!OpenSave(o, folder, store)) return 1;
    if (o.dumpSave) {
        for (auto& e : store.Dump()) std::printf("%s\t%s\t%s\n", e.key.c_str(), e.type.c_str(), e.value.c_str());
        return 0;
    }
    std::unique_ptr<WindowedHost> window;   // opened first: without a display nothing else is built
    if (!o.headless) {
        window = std::make_unique<WindowedHost>(o);
        if (!window->Open(store)) return 1;
    }

    sk::World world(o.seed);
    sk::InstallDataLayer(world, o.assets.empty() ? sk::AssetLibrary::DefaultRoot() : o.assets);
    world.Provide<sk::SettingsStore>(&store);

    if (!world.scenes().LoadScene(o.scene)) {
        std::fprintf(stderr, "skarvel: %s\n", world.scenes().lastError().c_str());
        return 2;
    }
    if (window) return window->Run(world, store);
    const int frames = o.frames < 0 ? 0 : o.frames;
    world.RunFrames(frames);
    if (!store.Save()) {
        std::fprintf(stderr, "skarvel: %s\n", store.lastError().c_str());
        return 1;
    }
    return 0;
}

}  // namespace skarvel
