/*
 * Resolves clip names to loaded clips and remembers both successes and failures. Get answers from
 * the two maps and calls Load only for a name in neither; Add puts a ready clip in the same map.
 * For picks the library a world uses, creating a shared one per asset root when needed.
 */
#include "engine/audio/ClipLibrary.h"

#include <filesystem>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavLoader.h"
#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"

namespace sk {

ClipLibrary::ClipLibrary(const std::string& assetsRoot) : folder_(assetsRoot + "/sounds") {}

std::shared_ptr<const AudioClip> ClipLibrary::Get(const std::string& name, std::string& error) {
    // Held through Load as well, so two threads asking for the same new name cannot both load it.
    std::lock_guard lock(mutex_);
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (auto it = errors_.find(name); it != errors_.end()) return error = it->second, nullptr;
    auto clip = Load(name, error);
    if (clip) clips_[name] = clip;
    else errors_[name] = error;
    return clip;
}

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(mutex_);
    // Without this an old failure would linger beside the new clip.
    errors_.erase(clip->name());
    clips_[clip->name()] = std::move(clip);
}

std::shared_ptr<const AudioClip> ClipLibrary::Load(const std::string& name, std::string& error) const {
    // Checked before any path is built, since the name becomes part of a file name.
    if (name.empty() || !AssetLibrary::IsSafeName(name)) return error = "'" + name + "' is not a valid clip name", nullptr;
    const std::string wav = folder_ + "/" + name + ".wav";
    const std::string recipe = folder_ + "/" + name + ".json";
    // The error_code overload does not throw; a failed check reads as a file that does not exist.
    std::error_code ec;
    if (std::filesystem::exists(wav, ec)) return WavLoader::Load(wav, name, error);
    if (!std::filesystem::exists(recipe, ec))
        return error = "no clip named '" + name + "' (neither " + wav + " nor " + recipe + " exists)", nullptr;
    auto json = AssetLibrary::ReadJson(recipe, error);
    if (!json) return nullptr;
    auto clip = ClipSynth::Build(*json, name, error);
    if (!clip) error = recipe + ": " + error;
    return clip;
}

ClipLibrary* ClipLibrary::For(const World& world) {
    if (auto* lib = world.Get<ClipLibrary>()) return lib;
    const AssetLibrary* assets = world.Get<AssetLibrary>();
    if (!assets) return nullptr;
    // Worlds on the same asset folder share one library: clips are immutable, so loading a
    // sound once per process is enough.
    static std::mutex sharedMutex;
    static std::unordered_map<std::string, std::unique_ptr<ClipLibrary>> shared;
    std::lock_guard lock(sharedMutex);
    // Keyed by the root's text, so two spellings of one folder get separate libraries. The
    // unique_ptr keeps the returned address stable when the map rehashes.
    auto& lib = shared[assets->root()];
    if (!lib) lib = std::make_unique<ClipLibrary>(assets->root());
    return lib.get();
}

}  // namespace sk
