#pragma once
// Writes every clip a world's sources start to a text file, one line each:
// seconds<TAB>source<TAB>clip<TAB>volume (seconds since the world started, unscaled; the volume
// the clip starts at). Works with any backend, the silent one included, so a headless run can be
// listened to afterwards.

#include <cstdio>
#include <string>

namespace sk {

class World;

class AudioLog {
public:
    AudioLog() = default;
    ~AudioLog();
    AudioLog(const AudioLog&) = delete;
    AudioLog& operator=(const AudioLog&) = delete;

    // Opens (truncates) `path` and listens to `world`'s audio system; false with `error` when the
    // file cannot be written or the world has no sound.
    bool Open(World& world, const std::string& path, std::string& error);
    // Stops listening and closes the file.
    void Close();

private:
    World* world_ = nullptr;
    std::FILE* file_ = nullptr;
};

}  // namespace sk
