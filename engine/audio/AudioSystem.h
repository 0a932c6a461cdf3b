#pragma once
// The world's sound: owns the backend, keeps the list of sources, advances their clocks at the
// end of every frame (wall time, so a game paused by time scale keeps its music unless the
// sources are paused), the master volume and a global pause.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

namespace sk {

class AudioSource;
class SilentAudioBackend;

class AudioSystem : public WorldSystem {
public:
    // A system on `backend`; null gives the silent backend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    // The sound device, or the silent backend when headless or when no device opens (then one
    // line on stderr says why).
    static std::unique_ptr<AudioBackend> OpenBackend(bool headless);

    AudioBackend& backend() { return *backend_; }
    // The silent backend's recorded state, or null when sound goes to a device.
    SilentAudioBackend* silent() const;

    // Scales every source's volume (0..1); applied at the end of the frame.
    void SetMasterVolume(float v);
    float masterVolume() const { return master_; }
    // Holds every source (sounding voices and their clocks) until resumed; a source's own
    // Pause/UnPause state is kept underneath.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Sources that have played at least once and still exist.
    size_t sourceCount() const { return sources_.size(); }

    void EndFrame(World& world) override;

    // Told of every clip a source starts (its main clip or a one-shot): the source's object name,
    // the clip's name and the effective volume it starts at (source x master x scale, 0 when muted).
    using StartListener = std::function<void(const std::string& source, const std::string& clip, float volume)>;
    void SetStartListener(StartListener listener) { startListener_ = std::move(listener); }
    // Used by AudioSource when it starts a clip.
    void ReportStart(const std::string& source, const std::string& clip, float volume) const {
        if (startListener_) startListener_(source, clip, volume);
    }

    // Used by AudioSource: gives the source its voice id on first use.
    VoiceId Attach(AudioSource& source);
    void Detach(AudioSource& source);
    ShotId NextShot() { return ++lastShot_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    float master_ = 1.0f;
    bool paused_ = false;
    VoiceId lastVoice_ = 0;
    ShotId lastShot_ = 0;
    StartListener startListener_;
};

// Adds an audio system to the world (the device, or silent when `headless`). Clip fields in data
// resolve through ClipLibrary::For(world), so install the data layer as well.
AudioSystem& InstallAudio(World& world, bool headless);

}  // namespace sk
