#pragma once
// A sound emitter on a scene object: one assigned clip played, paused, resumed and stopped, plus
// any number of one-shots layered over it. Its playback clock advances with wall time (a paused
// game pauses its sources explicitly), at the end of every frame, through the audio system.

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"

namespace sk {

class AudioSystem;

class AudioSource : public Component {
public:
    ClipRef clip;             // the assigned clip; assigning another one stops what plays
    float volume = 1.0f;      // 0..1, times the master volume
    float pitch = 1.0f;       // playback speed 0..3 (shifts the pitch too); read when a clip starts
    bool loop = false;        // the assigned clip starts over at its end; read by Play
    bool playOnAwake = true;  // play the assigned clip whenever the source is enabled
    bool mute = false;        // plays on, silently

    // Plays the assigned clip from its beginning (restarting it when it already plays). Nothing
    // happens on an inactive or disabled source or without a clip.
    void Play();
    // Holds the assigned clip and the one-shots sounding now where they are (one-shots started
    // while paused still play).
    void Pause();
    // Resumes what Pause held.
    void UnPause();
    // Stops the assigned clip (back to its beginning) and every one-shot.
    void Stop();
    // Plays `shot` once at volume x `volumeScale` over whatever the source plays; the assigned
    // clip is not changed. A missing clip, or an inactive or disabled source, plays nothing.
    void PlayOneShot(const ClipRef& shot, float volumeScale = 1.0f);

    // The assigned clip is sounding (false while paused or stopped; one-shots do not count).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the assigned clip.
    float time() const { return static_cast<float>(time_); }
    // One-shots still sounding.
    size_t oneShotsPlaying() const { return shots_.size(); }
    // The id the backend knows this source by (0 until it first plays).
    VoiceId voiceId() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Shot {
        ShotId id;
        double remaining;   // seconds of the clip left (at pitch 1)
        bool paused = false;
        bool sentPaused = false;
    };

    AudioSystem* System() const;
    // Called by the system at the end of each frame: applies changed fields and the pause state,
    // then advances the clocks by `dt` wall seconds unless everything is held (`hold`).
    void Advance(AudioBackend& backend, double dt, bool hold, float master);
    // Tells the backend the pause state of the main voice and of each one-shot.
    void SyncPause(AudioBackend& backend, bool hold);
    float EffectiveVolume(float master) const;
    void EndMain(AudioBackend* backend);

    bool playing_ = false;
    bool paused_ = false;
    bool sentPaused_ = false;
    double time_ = 0.0;
    ClipRef playingClip_;   // what the main voice plays, to notice a new assignment
    float playPitch_ = 1.0f;   // pitch and loop as the main voice was started with
    bool playLoop_ = false;
    float sentVolume_ = -1.0f;
    std::vector<Shot> shots_;
    VoiceId voice_ = 0;
};

}  // namespace sk
