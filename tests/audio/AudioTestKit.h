#pragma once
// Small helpers for the audio tests: a temporary asset folder and clips of exact lengths.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace sk::testkit {

// A fresh folder under the system temp dir, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "skarvel-audio-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    // Writes `text` to `relative` (folders created), returning the full path.
    std::string Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path p = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

private:
    std::string path_;
};

// A mono clip lasting exactly `frames` frames of a 60 Hz frame loop.
inline std::shared_ptr<AudioClip> ClipOfFrames(const std::string& name, int frames) {
    return std::make_shared<AudioClip>(name, 1, std::vector<float>(static_cast<size_t>(frames) * 735, 0.25f));
}

}  // namespace sk::testkit
