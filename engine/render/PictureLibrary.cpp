/*
 * Resolves picture names to shared, read-only pictures and does the slow work of reading or
 * drawing once per name. Get looks through the three maps before it touches the disk or the
 * generator, and it stores the outcome, a failure as well as a picture. The maps have no lock, so
 * calls on one library must not overlap between threads.
 */
#include "engine/render/PictureLibrary.h"

#include <filesystem>

#include "engine/data/AssetLibrary.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/PngCodec.h"

namespace sk {

PictureLibrary::PictureLibrary(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

std::string PictureLibrary::FileFor(const std::string& assetsRoot, const std::string& name) {
    // Subfolders are allowed ("icons/magnet"), each part a safe file name.
    if (name.empty()) return "";
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        // Checks one part between slashes at a time: "icons/magnet" gives "icons" and "magnet". A
        // leading, trailing or doubled slash makes an empty part, which rejects the name.
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || !AssetLibrary::IsSafeName(part)) return "";
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return assetsRoot + "/pictures/" + name + ".png";
}

std::shared_ptr<const Picture> PictureLibrary::Get(const std::string& name, std::string* error) {
    // Added pictures come first, so Add takes effect even for a name already cached or failed, and
    // Remove brings that earlier answer back.
    if (auto it = added_.find(name); it != added_.end()) return it->second;
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    if (auto it = failures_.find(name); it != failures_.end()) {
        if (error) *error = it->second;
        return nullptr;
    }
    Picture pic;
    std::string err;
    const std::string file = FileFor(root_, name);
    std::error_code ec;
    if (!file.empty() && std::filesystem::exists(file, ec)) {
        // A file that exists but cannot be decoded is an error; it does not fall back to the
        // code-drawn picture of that name.
        if (!PngCodec::Read(file, pic, err)) {
            failures_[name] = err;
            if (error) *error = err;
            return nullptr;
        }
    } else if (!PictureGenerator::Generate(name, pic)) {
        err = "no picture named '" + name + "' (no " + (file.empty() ? "file" : file) + ", not a code-drawn picture)";
        failures_[name] = err;
        if (error) *error = err;
        return nullptr;
    }
    auto shared = std::make_shared<const Picture>(std::move(pic));
    cache_[name] = shared;
    return shared;
}

// A file counts by being on disk, so Get may still fail when it decodes it.
bool PictureLibrary::Exists(const std::string& name) const {
    if (added_.count(name) || cache_.count(name)) return true;
    std::error_code ec;
    const std::string file = FileFor(root_, name);
    return (!file.empty() && std::filesystem::exists(file, ec)) || PictureGenerator::Has(name);
}

void PictureLibrary::Add(const std::string& name, Picture picture) {
    // Stores a new object, so whoever holds the previous picture keeps it unchanged.
    added_[name] = std::make_shared<const Picture>(std::move(picture));
}

void PictureLibrary::Remove(const std::string& name) { added_.erase(name); }

}  // namespace sk
