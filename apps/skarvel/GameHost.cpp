#include "GameHost.h"
#include "ReplayHost.h"
#include "WindowedHost.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/OnlineAutopilot.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/data/AssetFolderLocator.h"
#include "engine/render/FrameLimiter.h"
#include "engine/store/SettingsStore.h"
#include "game/GameBootstrap.h"
#include "game/LevelLaunchRequest.h"
#include "game/ShippedAssets.h"
#include "replay/GhostSpawner.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayRecorder.h"
#include "services/ads/AdsMode.h"
#include "services/network/EnetNetworkService.h"
#include "services/network/StoredNetworkSettings.h"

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
        std::fprintf(stderr, "skarvel: %s\n", error.c_str());
        // Moving a save aside only helps when the file itself is broken: a full disk, a read-only
        // disk or missing permissions leave a good save that --reset-save would hide.
        if (store.openFault() == sk::SaveFault::Damaged)
            std::fprintf(stderr, "skarvel: the file was left as it is; run with --reset-save to move it aside and start a new save\n");
        else if (store.openFault() == sk::SaveFault::Unusable)
            std::fprintf(stderr, "skarvel: the save itself is intact and was left as it is; fix that and start again\n");
        return false;
    }
    return true;
}

// Says at once when a save during play has failed (each failure once); the run's end says it
// again through its exit code.
class SaveFailureReport {
public:
    explicit SaveFailureReport(const sk::SettingsStore& store) : store_(store), seen_(store.failedSaves()) {}
    void Check() {
        if (store_.failedSaves() == seen_) return;
        seen_ = store_.failedSaves();
        std::fprintf(stderr, "skarvel: %s\n", store_.lastError().c_str());
    }

private:
    const sk::SettingsStore& store_;
    int seen_;
};

// The last save, and whether every save of the run reached the disk.
bool Flush(sk::SettingsStore& store) {
    const int failedBefore = store.failedSaves();
    if (!store.Save()) {
        std::fprintf(stderr, "skarvel: %s\n", store.lastError().c_str());
        return false;
    }
    if (failedBefore > 0)
        std::fprintf(stderr, "skarvel: %d save%s failed during the run (the last one succeeded)\n", failedBefore,
                     failedBefore == 1 ? "" : "s");
    return failedBefore == 0;
}

// The bots' result lines go to standard output at once (a test or a script reads them while the
// game runs on); their reasons for stopping go to standard error.
void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void PrintMessage(const std::string& why) { std::fprintf(stderr, "skarvel: %s\n", why.c_str()); }

// The asset folder as --assets, SKARVEL_ASSETS or the install say; "" after printing where it looked.
std::string LocateAssets(const AppOptions& o) {
    std::string error;
    std::string assets = sk::AssetFolderLocator::Locate(sk::AssetSearch::FromProcess(o.assets), error);
    if (assets.empty()) std::fprintf(stderr, "skarvel: %s\n", error.c_str());
    return assets;
}

// Checks the shipped files alone: no window, no sound device and no save of the player's are
// needed for that, so it runs the same on a build machine as on a desktop.
int CheckAssets(const AppOptions& o) {
    const std::string assets = LocateAssets(o);
    if (assets.empty()) return 2;
    sk::SettingsStore store;
    store.OpenInMemory();
    GameBootstrapOptions boot;
    boot.assetsRoot = assets;
    boot.seed = o.seed;
    boot.headless = true;
    GameBootstrap game(store, boot);
    const auto problems = CheckShippedAssets(game.world());
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    std::fprintf(stderr, "skarvel: %zu asset problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

}  // namespace

int RunGame(const AppOptions& o) {
    std::string folder, error;
    if (!sk::ResolveDataFolder(o.dataDir, folder, error)) {
        std::fprintf(stderr, "skarvel: %s\n", error.c_str());
        return 1;
    }
    if (!o.exportReplay.empty()) return ExportReplay(o, folder);
    if (!o.replay.empty()) {
        // Watching opens no save: the run carries its own copy.
        const std::string assets = LocateAssets(o);
        if (assets.empty()) return 2;
        return RunReplay(o, folder, assets);
    }
    if (o.checkAssets) return CheckAssets(o);
    sk::SettingsStore store;
    if (!OpenSave(o, folder, store)) return 1;
    if (o.dumpSave) {
        for (auto& e : store.Dump()) std::printf("%s\t%s\t%s\n", e.key.c_str(), e.type.c_str(), e.value.c_str());
        return 0;
    }
    // The data files before anything is built: without them there is no game to show.
    const std::string assets = LocateAssets(o);
    if (assets.empty()) return 2;
    std::unique_ptr<WindowedHost> window;   // opened first: without a display nothing else is built
    if (!o.headless) {
        window = std::make_unique<WindowedHost>(o, folder);
        if (!window->Open(store)) return 1;
    }

    // The room service client: idle until the player goes online. Built before the game so it
    // outlives every component that may still talk to it while the world is torn down.
    sk::net::NetworkSettings netSettings;
    if (!sk::net::StoredNetworkSettings::Load(store, o.server, netSettings, &error)) {
        std::fprintf(stderr, "skarvel: %s\n", error.c_str());
        if (!o.server.empty()) return 2;   // a bad --server is the caller's to fix; a bad stored one is only reported
        error.clear();
    }
    // A race needs the racers' shared server: nobody at a loopback address means no server, not
    // a cue to start a lonely one inside this process.
    if (o.online) netSettings.embedServerOnLoopback = false;
    auto network = std::make_unique<sk::net::EnetNetworkService>(netSettings);

    GameBootstrapOptions boot;
    boot.networkOverride = network.get();
    boot.assetsRoot = assets;
    boot.seed = o.seed;
    boot.headless = o.headless;
    if (!o.ads.empty()) boot.ads = ParseAdsMode(o.ads);
    GameBootstrap game(store, boot);
    sk::World& world = game.world();

    sk::AudioLog audioLog;   // before the first scene: its music is the first line
    if (!o.audioLog.empty() && !audioLog.Open(world, o.audioLog, error)) {
        std::fprintf(stderr, "skarvel: --audio-log: %s\n", error.c_str());
        return 2;
    }

    if (!game.LoadFirstScene(o.scene, error)) {
        std::fprintf(stderr, "skarvel: %s\n", error.c_str());
        return 2;
    }
    // Every single-player run is kept for replay: the level's last run and its best one.
    if (!o.online) {
        auto& recorder = world.AddSystem<ReplayRecorder>(world, folder, o.seed, o.ads);
        recorder.onError = PrintMessage;
        std::optional<ReplayRun> ghost;
        if (!o.ghost.empty()) {
            ReplayRun run;
            if (!ReplayCodec::Read(o.ghost, run, error)) {
                std::fprintf(stderr, "skarvel: cannot race that ghost: %s\n", error.c_str());
                return 2;
            }
            ghost = std::move(run);
        }
        if (!o.noGhost) world.AddSystem<GhostSpawner>(folder, std::move(ghost));
    }
    int frames = o.frames < 0 ? 0 : o.frames;
    Autopilot* bot = nullptr;
    OnlineAutopilot* racer = nullptr;
    sk::Input* input = o.bot ? sk::Input::Find(world) : nullptr;
    if (o.bot && !input) {
        std::fprintf(stderr, "skarvel: this build has no input system for the autopilot to play through\n");
        return 2;
    }
    if (o.bot && o.online) {
        OnlineAutopilotOptions raceOptions;
        raceOptions.level = o.room;
        raceOptions.players = o.players;
        raceOptions.nickname = o.nickname;
        raceOptions.giveUp = o.giveUp;
        raceOptions.raceAgain = o.raceAgain;
        raceOptions.seed = o.seed;
        raceOptions.timeout = o.timeout;
        raceOptions.trace = o.trace;
        raceOptions.server = netSettings.host + ":" + std::to_string(netSettings.port);
        raceOptions.onLine = PrintLine;
        raceOptions.onMessage = PrintMessage;
        racer = &input->AddSource<OnlineAutopilot>(world, std::move(raceOptions));
        if (o.frames < 0) frames = std::numeric_limits<int>::max();
    } else if (o.bot) {
        AutopilotOptions botOptions;
        botOptions.campaign = o.campaign;
        botOptions.seed = o.seed;
        botOptions.onLine = PrintLine;
        botOptions.onMessage = PrintMessage;
        bot = &input->AddSource<Autopilot>(world, std::move(botOptions));
        if (o.frames < 0) frames = std::numeric_limits<int>::max();   // the bot says when it is over
    }
    if (!o.play.empty()) {
        // One frame brings the menu up (start-up and first-launch steps), then the tile is pressed.
        world.RunFrames(1);
        --frames;
        std::string why;
        if (LevelLaunchRequest(o.play).Start(world, why) != LevelLaunchRequest::Outcome::Started) {
            std::fprintf(stderr, "skarvel: %s\n", why.c_str());
            Flush(store);
            return 2;
        }
    }
    if (window) {
        const int code = window->Run(world, store);
        if (code == 0 && racer) return racer->exitCode();
        return code == 0 && bot ? bot->exitCode() : code;
    }
    // Online, the room's clock is real time: the fixed-step frames are paced to the wall clock.
    sk::FrameLimiter pace(racer ? 60.0 : 0.0);
    pace.SetCatchUp(true);   // the room's clock is the wall clock: a late frame is made up
    SaveFailureReport saves(store);
    for (int i = 0; i < frames && !game.quitRequested(); ++i) {
        world.RunFrames(1);
        saves.Check();
        // A scene that does not load ends a headless run (its message is printed already): nobody
        // is there to read it on screen.
        if (!game.loadFailure().empty()) {
            Flush(store);
            return 2;
        }
        if (racer) pace.Wait();
    }
    if (racer) {
        if (!Flush(store)) return 1;
        return racer->exitCode();
    }
    if (bot)
        std::fprintf(stderr, "skarvel: bot pace: %.0f game seconds per wall second, slowest frame %.2f ms\n",
                     bot->gameSecondsPerWallSecond(), bot->slowestFrameSeconds() * 1000.0);
    if (!Flush(store)) return 1;
    return bot ? bot->exitCode() : 0;
}

}  // namespace skarvel
