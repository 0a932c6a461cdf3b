/*
 * Runs the sound side of a world's frame. A source enters the list through Attach when it first
 * starts a clip and leaves through Detach or once its reference is empty. EndFrame advances the
 * listed sources with the current hold and master volume, then updates the backend once, after
 * their changes have been sent.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"

namespace sk {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioBackend> AudioSystem::OpenBackend(bool headless) {
    if (headless) return std::make_unique<SilentAudioBackend>();
    std::string error;
    if (auto mixer = MixerAudioBackend::Open(error)) return mixer;
    std::fprintf(stderr, "audio: %s; continuing without sound\n", error.c_str());
    return std::make_unique<SilentAudioBackend>();
}

SilentAudioBackend* AudioSystem::silent() const { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }

void AudioSystem::SetMasterVolume(float v) { master_ = std::clamp(v, 0.0f, 1.0f); }

// Sent to the sources at once rather than at the end of the frame; Advance later finds nothing
// left to send.
void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    for (auto& s : sources_)
        if (s) s->SyncPause(*backend_, paused_);
}

void AudioSystem::EndFrame(World& world) {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    const double dt = world.time().unscaledDeltaTime;
    // Indexing stays valid even if the list grows during the loop, where iterators might not.
    for (size_t i = 0; i < sources_.size(); ++i)
        if (AudioSource* s = sources_[i].get()) s->Advance(*backend_, dt, paused_, master_);
    backend_->Update();
}

VoiceId AudioSystem::Attach(AudioSource& source) {
    // Zero means no id yet, so ids count up from 1 and a second call adds no duplicate entry.
    if (source.voice_ == 0) {
        source.voice_ = ++lastVoice_;
        sources_.emplace_back(&source);
    }
    return source.voice_;
}

void AudioSystem::Detach(AudioSource& source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s.get() == &source; });
}

AudioSystem& InstallAudio(World& world, bool headless) {
    return world.AddSystem<AudioSystem>(AudioSystem::OpenBackend(headless));
}

}  // namespace sk
