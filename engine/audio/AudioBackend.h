#pragma once
// Where sources' sounds go: a sound device (MixerAudioBackend) or nowhere (SilentAudioBackend).
// The audio system keeps every source's playback state and clock itself and tells the backend
// what changes; a backend only makes (or records) the sound.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace sk {

using VoiceId = uint64_t;   // one per audio source: its main voice and its one-shots
using ShotId = uint64_t;    // one per one-shot

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // "mixer" or "silent".
    virtual const char* name() const = 0;

    // Starts the source's main voice from the beginning, replacing what it played. `volume` is the
    // effective volume (source volume x master, 0 when muted); `label` names the source in logs.
    virtual void Play(VoiceId voice, const std::string& label, const std::shared_ptr<const AudioClip>& clip,
                      float volume, float pitch, bool loop) = 0;
    // A one-shot over the source's sound, at `volume` x `volumeScale`; the main voice is untouched.
    virtual void PlayOneShot(VoiceId voice, ShotId shot, const std::string& label,
                             const std::shared_ptr<const AudioClip>& clip, float volume, float volumeScale,
                             float pitch) = 0;
    // Silences the main voice and every one-shot of the source.
    virtual void Stop(VoiceId voice) = 0;
    // Ends the main voice only (its clip ran out, or another clip was assigned).
    virtual void StopMain(VoiceId voice) = 0;
    // Ends one one-shot (its clip ran out).
    virtual void StopShot(ShotId shot) = 0;
    // Holds or resumes the source's main voice.
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Holds or resumes one one-shot.
    virtual void SetShotPaused(ShotId shot, bool paused) = 0;
    // The source's effective volume changed (applies to the main voice and its one-shots).
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Called once a frame after the sources advanced: a backend finishes work it started earlier.
    virtual void Update() {}
};

}  // namespace sk
