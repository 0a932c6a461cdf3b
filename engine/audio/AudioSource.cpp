/*
 * Keeps each source's playback state here (clock, pause flags, one-shot list) and mirrors it to
 * the audio backend. Play and PlayOneShot first attach the source to the audio system, which fills
 * in the voice id that the backend calls after it use. From then on the system calls Advance at
 * the end of each frame to send changed volume and pause state, move the clocks and end finished
 * clips. The sent* fields hold what the backend was last told, so only differences are sent.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace sk {

namespace {
// Absorbs rounding in clocks summed from many frame steps: sixty steps of 1/60 s can add up to
// just under 1.0, and a one-second clip should still end on that frame.
constexpr double kEndEpsilon = 1e-9;
float ClampPitch(float p) { return std::clamp(p, 0.0f, 3.0f); }
}  // namespace

AudioSystem* AudioSource::System() const { return world().GetSystem<AudioSystem>(); }

float AudioSource::EffectiveVolume(float master) const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * master;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    AudioSystem* sys = System();
    playing_ = true;
    paused_ = false;
    time_ = 0.0;
    playingClip_ = clip;
    playPitch_ = ClampPitch(pitch);
    playLoop_ = loop;
    if (!sys) return;
    sys->Attach(*this);
    sentVolume_ = EffectiveVolume(sys->masterVolume());
    sys->backend().Play(voice_, name(), clip.shared(), sentVolume_, playPitch_, playLoop_);
    sys->ReportStart(name(), clip.name(), sentVolume_);
    // The new start counts as unpaused, so SyncPause sends a pause only if the system is held.
    sentPaused_ = false;
    SyncPause(sys->backend(), sys->paused());
}

void AudioSource::Pause() {
    if (!playing_ && shots_.empty()) return;
    // With only one-shots sounding, the main clip is not marked paused.
    paused_ = playing_;
    for (Shot& s : shots_) s.paused = true;
    if (AudioSystem* sys = System()) SyncPause(sys->backend(), sys->paused());
}

void AudioSource::UnPause() {
    paused_ = false;
    for (Shot& s : shots_) s.paused = false;
    if (AudioSystem* sys = System()) SyncPause(sys->backend(), sys->paused());
}

void AudioSource::Stop() {
    // Must be read before the state below is cleared; an idle source then skips the backend call.
    const bool sounding = playing_ || !shots_.empty();
    playing_ = paused_ = sentPaused_ = false;
    time_ = 0.0;
    playingClip_ = {};
    shots_.clear();
    if (!sounding) return;
    if (AudioSystem* sys = System()) sys->backend().Stop(voice_);
}

void AudioSource::PlayOneShot(const ClipRef& shot, float volumeScale) {
    if (!isActiveAndEnabled() || !shot) return;
    const float scale = std::max(0.0f, volumeScale);
    Shot s{0, shot->length(), false, false};
    if (AudioSystem* sys = System()) {
        sys->Attach(*this);
        s.id = sys->NextShot();
        sentVolume_ = EffectiveVolume(sys->masterVolume());
        sys->backend().PlayOneShot(voice_, s.id, name(), shot.shared(), sentVolume_, scale, ClampPitch(pitch));
        sys->ReportStart(name(), shot.name(), sentVolume_ * scale);
        if (sys->paused()) sys->backend().SetShotPaused(s.id, s.sentPaused = true);
    }
    shots_.push_back(s);
}

// The effective pause is the source's own flag or the global hold, so lifting the hold leaves a
// source paused by Pause still paused.
void AudioSource::SyncPause(AudioBackend& backend, bool hold) {
    if (playing_ && sentPaused_ != (paused_ || hold)) backend.SetPaused(voice_, sentPaused_ = paused_ || hold);
    for (Shot& s : shots_)
        if (s.sentPaused != (s.paused || hold)) backend.SetShotPaused(s.id, s.sentPaused = s.paused || hold);
}

// Ends the main clip only; one-shots play on, unlike with Stop.
void AudioSource::EndMain(AudioBackend* backend) {
    playing_ = paused_ = sentPaused_ = false;
    time_ = 0.0;
    playingClip_ = {};
    if (backend) backend->StopMain(voice_);
}

void AudioSource::Advance(AudioBackend& backend, double dt, bool hold, float master) {
    // Assigning another clip to a playing source stops it, as it does on the device.
    if (playing_ && !(clip == playingClip_)) EndMain(&backend);
    const float v = EffectiveVolume(master);
    if (v != sentVolume_ && (playing_ || !shots_.empty())) backend.SetVolume(voice_, v);
    sentVolume_ = v;
    SyncPause(backend, hold);
    // Volume and pause changes have already gone out, so they apply even while held; only the
    // clocks stand still.
    if (hold) return;

    if (playing_ && !paused_) {
        time_ += dt * playPitch_;
        const double length = playingClip_->length();
        if (time_ + kEndEpsilon >= length) {
            // The remainder keeps the overshoot: a 2.0 s loop at 2.05 goes on from 0.05. A
            // zero-length clip ends even when looping, as fmod by zero gives NaN.
            if (playLoop_ && length > 0.0) time_ = std::fmod(time_, length);
            else EndMain(&backend);
        }
    }
    const double step = dt * ClampPitch(pitch);
    std::erase_if(shots_, [&](Shot& s) {
        if (!s.paused) s.remaining -= step;
        if (s.remaining > kEndEpsilon) return false;
        backend.StopShot(s.id);
        return true;
    });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    if (AudioSystem* sys = System()) sys->Detach(*this);
}

}  // namespace sk
