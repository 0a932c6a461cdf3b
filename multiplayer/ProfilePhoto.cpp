/*
 * Turns the saved picture file into a registered picture and hands back the name it can be drawn
 * by: the file is read, decoded, cut to size, hashed and registered, and a failed read or decode
 * gives an empty name.
 */
#include "multiplayer/ProfilePhoto.h"

#include <cstdint>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/render/Picture.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/PngCodec.h"
#include "engine/store/SettingsStore.h"
#include "services/FBscript.h"

namespace skarvel {

std::string ProfilePhoto::Path(const sk::World& world) {
    std::string folder;
    if (auto* store = world.Get<sk::SettingsStore>(); store && !store->path().empty())
        folder = std::filesystem::path(store->path()).parent_path().string();
    // With no store, or a store path that is a bare file name such as "settings.dat", the parent
    // is empty and the result is "./me.png".
    if (folder.empty()) folder = ".";
    return folder + "/me.png";
}

std::string ProfilePhoto::Load(const sk::World& world, int size) {
    const auto bytes = FBscript::LoadImage(Path(world));
    if (!bytes || bytes->empty()) return {};
    sk::Picture pic;
    std::string err;
    if (!sk::PngCodec::Decode(bytes->data(), bytes->size(), pic, err) || pic.empty()) return {};
    sk::Picture cut = pic.Region(0, 0, size, size);
    // Named after its pixels, so a new picture never reuses a texture drawn for an older one.
    uint64_t h = 1469598103934665603ull;
    // Each byte is mixed in by XOR and then a multiply, so the order of pixels counts as well as
    // their values; the unsigned product wraps by definition.
    for (uint8_t b : cut.pixels) h = (h ^ b) * 1099511628211ull;
    const std::string name = "profile/race-" + std::to_string(size) + "-" + std::to_string(h);
    // The generator keeps its own copy of the pixels, because it can run after this function's
    // locals are gone.
    sk::PictureGenerator::Register(name, [cut] { return cut; });
    return name;
}

}  // namespace skarvel
