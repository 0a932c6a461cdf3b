#pragma once
// The headless backend: makes no sound but keeps what a player would hear, per source, and a log
// of every request, which tests read.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace sk {

class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string label;   // the source's object name
        std::string clip;    // the main clip's name
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
    };
    struct Shot {
        VoiceId voice = 0;
        std::string label, clip;
        float volume = 1.0f, volumeScale = 1.0f;
        bool paused = false;
    };
    enum class Event { Play, OneShot, Stop, Pause, Resume };   // Pause/Resume: of the main voice
    struct LogEntry {
        Event event;
        std::string label;   // source
        std::string clip;    // "" for Stop
        float volume = 0.0f;        // effective source volume at the time
        float volumeScale = 1.0f;   // one-shots: the scale the caller gave
    };

    const char* name() const override { return "silent"; }
    void Play(VoiceId voice, const std::string& label, const std::shared_ptr<const AudioClip>& clip, float volume,
              float pitch, bool loop) override;
    void PlayOneShot(VoiceId voice, ShotId shot, const std::string& label, const std::shared_ptr<const AudioClip>& clip,
                     float volume, float volumeScale, float pitch) override;
    void Stop(VoiceId voice) override;
    void StopMain(VoiceId voice) override { voices_.erase(voice); }
    void StopShot(ShotId shot) override { shots_.erase(shot); }
    void SetPaused(VoiceId voice, bool paused) override;
    void SetShotPaused(ShotId shot, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;

    // The main voice sounding on a source, or null when it plays nothing.
    const Voice* VoiceOf(VoiceId voice) const;
    // The first source with that label that plays a main voice, or null.
    const Voice* VoiceNamed(const std::string& label) const;
    // One-shots still sounding.
    const std::map<ShotId, Shot>& shots() const { return shots_; }
    // Every request since the start (or the last ClearLog), oldest first.
    const std::vector<LogEntry>& log() const { return log_; }
    // The log's one-shots of one source, oldest first.
    std::vector<LogEntry> OneShotsOf(const std::string& label) const;
    void ClearLog() { log_.clear(); }

private:
    std::map<VoiceId, Voice> voices_;
    std::map<ShotId, Shot> shots_;
    std::vector<LogEntry> log_;
};

}  // namespace sk
