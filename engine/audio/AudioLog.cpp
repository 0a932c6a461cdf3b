/*
 * Logs clip starts by installing a listener on the world's audio system that writes through file_,
 * from Open until Close or destruction.
 */
#include "engine/audio/AudioLog.h"

#include <cerrno>
#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace sk {

AudioLog::~AudioLog() { Close(); }

bool AudioLog::Open(World& world, const std::string& path, std::string& error) {
    // Ends any earlier log first, even if this Open then fails.
    Close();
    AudioSystem* audio = world.GetSystem<AudioSystem>();
    if (!audio) return error = "this world has no sound to log", false;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return error = path + ": " + std::strerror(errno), false;
    world_ = &world;
    audio->SetStartListener([this](const std::string& source, const std::string& clip, float volume) {
        std::fprintf(file_, "%.3f\t%s\t%s\t%.3f\n", world_->time().unscaledTime, source.c_str(), clip.c_str(), volume);
        std::fflush(file_);   // a run that is killed keeps what it heard
    });
    return true;
}

// Detaches the listener before closing the file it writes to; world_ is used here, so the world
// must still exist.
void AudioLog::Close() {
    if (world_)
        if (AudioSystem* audio = world_->GetSystem<AudioSystem>()) audio->SetStartListener(nullptr);
    world_ = nullptr;
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace sk
