#pragma once
// Finds clips by name in the asset folder's "sounds" folder and keeps them once loaded:
//   sounds/NAME.wav    a recorded clip (takes precedence, so a recording can replace a recipe)
//   sounds/NAME.json   a recipe synthesized at load (format in ClipSynth.h)
// Names follow the asset-name rule (letters, digits, '_', '-', ' ', '.'; no "..").

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace sk {

class World;

class ClipLibrary {
public:
    // A library over `assetsRoot`/sounds.
    explicit ClipLibrary(const std::string& assetsRoot);

    // The clip called `name`, loaded once; null with `error` naming the file and the fault (a
    // failure is remembered too, so a broken file is reported the same way every time).
    std::shared_ptr<const AudioClip> Get(const std::string& name, std::string& error);
    // Makes a clip built in code available under its name (replacing any loaded one).
    void Add(std::shared_ptr<const AudioClip> clip);
    const std::string& folder() const { return folder_; }

    // The library a world's data loads resolve clips through: the one it was given with
    // Provide<ClipLibrary>, else one shared per asset folder of its AssetLibrary; null when neither.
    static ClipLibrary* For(const World& world);

private:
    std::shared_ptr<const AudioClip> Load(const std::string& name, std::string& error) const;

    std::string folder_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::unordered_map<std::string, std::string> errors_;
};

}  // namespace sk
