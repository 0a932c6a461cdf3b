/*
 * Plays voices on SDL_mixer channels and keeps track of which channel and chunk belong to which
 * voice or one-shot. Play takes one of three routes: streaming, a conversion on a worker thread
 * that Update later picks up, or a chunk from the cache, made on the spot if absent. Each started
 * sound is recorded in mains_ or shots_, and later calls act on it only while Owns confirms that
 * the channel still plays that chunk. Update has to be called regularly, since voices in waiting_
 * start nowhere else.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>

#include <malloc.h>
#include <sys/mman.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/DeviceStream.h"

namespace sk {

namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
constexpr float kPitchStep = 0.05f;   // chunks are cached per 5 % of pitch
constexpr double kConvertAside = 2.0;  // seconds: longer clips are made on a worker thread

// Values outside 0 to 1 are clamped, so no voice gets louder than its clip; 0.5 gives 64 of the
// mixer's 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Plays the clip faster or slower by resampling it (the mixer has no pitch control).
std::vector<float> Resample(const AudioClip& clip, const std::vector<float>& s, float pitch) {
    const size_t ch = static_cast<size_t>(clip.channels());
    const size_t frames = clip.frames();
    // Pitch 2 turns 1000 frames into 500, and output frame 3 reads source position 6.
    const size_t out = static_cast<size_t>(static_cast<double>(frames) / pitch);
    std::vector<float> r(out * ch);
    for (size_t i = 0; i < out; ++i) {
        const double pos = static_cast<double>(i) * pitch;
        // Both neighbours stop at the last frame: 10 frames at pitch 0.5 make 20, and output frame
        // 19 at position 9.5 gets a = b = 9.
        const size_t a = std::min(static_cast<size_t>(pos), frames - 1), b = std::min(a + 1, frames - 1);
        const float t = static_cast<float>(pos - static_cast<double>(a));
        for (size_t c = 0; c < ch; ++c) r[i * ch + c] = s[a * ch + c] * (1 - t) + s[b * ch + c] * t;
    }
    return r;
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (Mix_OpenAudio(kAudioSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("cannot open the sound device (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may have settled on other values than those asked for; conversions must use what
    // it really runs at.
    Mix_QuerySpec(&freq, &format, &channels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(freq, format, channels));
}

MixerAudioBackend::MixerAudioBackend(int frequency, unsigned short format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {
    allocated_ = Mix_AllocateChannels(kInitialChannels);
}

// The order matters: channels halt before the streams and chunks they read are freed, and all
// chunks go before the mixer closes. The pcm buffers outlive their chunks, as chunks_ itself is
// destroyed after this body.
MixerAudioBackend::~MixerAudioBackend() {
    converting_.clear();   // waits for conversions still running
    Mix_HaltChannel(-1);
    streamed_.clear();
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Nearby pitches share one chunk: 1.02 / 0.05 = 20.4 gives step 20, 1.03 gives 21. The floor of 1
// keeps the pitch at 0.05 or more, so Resample never divides by zero.
MixerAudioBackend::ChunkKey MixerAudioBackend::KeyFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    return {clip.get(), std::max(1, static_cast<int>(std::lround(pitch / kPitchStep)))};
}

// Works only from its arguments and touches no member, which lets it run on a worker. The pitch
// heard is that of the step, so 1.02 plays at 1.0; step 20 is the natural pitch and skips
// resampling.
MixerAudioBackend::Chunk MixerAudioBackend::Convert(const std::shared_ptr<const AudioClip>& clip, int step,
                                                    unsigned short format, int channels, int frequency) {
    Chunk c;
    c.clip = clip;
    const float p = static_cast<float>(step) * kPitchStep;
    const bool natural = step == static_cast<int>(std::lround(1.0f / kPitchStep));
    // Only the device-format copy is kept: a synthesized clip renders into a buffer freed here.
    std::vector<float> source = clip->Render();
    if (!natural) source = Resample(*clip, source, p);
    c.pcm = DeviceStream::ToDevice(source, clip->channels(), format, channels, frequency);
    return c;
}

// The mixer chunk points into c.pcm without copying it. Moving c into the map keeps the vector's
// buffer where it is, so the pointer stays good. On failure nothing is cached, and a later request
// for the key converts again.
Mix_Chunk* MixerAudioBackend::Install(const ChunkKey& key, Chunk c) {
    if (c.pcm.empty()) return nullptr;
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    if (!c.chunk) return nullptr;
    return chunks_.emplace(key, std::move(c)).first->second.chunk;
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    const ChunkKey key = KeyFor(clip, pitch);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
    if (clip->frames() == 0) return nullptr;
    if (auto it = converting_.find(key); it != converting_.end()) {   // a one-shot of music being made
        // Blocks until the worker is done, which is still sooner than converting a second time.
        // Erasing the entry keeps Update from installing the key again; a voice waiting for it
        // finds the chunk in chunks_.
        Chunk c = it->second.get();
        converting_.erase(it);
        return Install(key, std::move(c));
    }
    return Install(key, Convert(clip, key.pitchStep, format_, channels_, frequency_));
}

// Returns the channel, or -1 when there is no chunk or all channels are busy at the limit. The
// volume is set on every start because a channel keeps the one its previous sound had.
int MixerAudioBackend::Start(Mix_Chunk* chunk, bool loop, float volume) {
    if (!chunk) return -1;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 && allocated_ < kMaxChannels) {   // every channel busy: grow once and retry
        allocated_ = Mix_AllocateChannels(std::min(kMaxChannels, allocated_ * 2));
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
    return ch;
}

// The checks need each other: Mix_Playing(-1) would count all channels, and Mix_GetChunk can still
// return the chunk of a sound that has ended. A paused channel counts as playing.
bool MixerAudioBackend::Owns(const Channel& c) {
    return c.channel >= 0 && Mix_Playing(c.channel) && Mix_GetChunk(c.channel) == c.chunk;
}

void MixerAudioBackend::Halt(const Channel& c) {
    if (Owns(c)) Mix_HaltChannel(c.channel);
}

void MixerAudioBackend::Play(VoiceId voice, const std::string&, const std::shared_ptr<const AudioClip>& clip,
                             float volume, float pitch, bool loop) {
    // A voice has at most one main sound, playing or waiting; its one-shots go on.
    StopMain(voice);
    const ChunkKey key = KeyFor(clip, pitch);
    // Compares steps rather than pitches, so 1.02 still streams. If streaming is refused, the clip
    // falls through to the worker route.
    if (clip->length() > kConvertAside && key.pitchStep == KeyFor(clip, 1.0f).pitchStep &&
        PlayStreamed(voice, clip, volume, loop))
        return;
    if (clip->length() > kConvertAside && !chunks_.count(key)) {
        // Voices that want the same key share one conversion.
        if (!converting_.count(key))
            converting_[key] = std::async(std::launch::async, Convert, clip, key.pitchStep, format_, channels_,
                                          frequency_).share();
        waiting_[voice] = Waiting{clip, key, volume, loop, false};
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    const int ch = Start(chunk, loop, volume);
    if (ch >= 0) mains_[voice] = Channel{ch, chunk, 1.0f};
}

// The chunk goes first because it points into the mapping. The stream, being a member, is
// destroyed after this body, when the effect can no longer call it.
MixerAudioBackend::Streamed::~Streamed() {
    if (chunk) Mix_FreeChunk(chunk);   // halts a channel still playing it
    if (silence) munmap(silence, bytes);
}

// The mixer's hook on a streamed voice's channel: the clip's next bytes over the silent chunk.
void MixerAudioBackend::StreamEffect(int, void* data, int len, void* stream) {
    // The mixer calls this from its audio callback, so once playback starts the DeviceStream
    // belongs to that thread until the channel halts.
    static_cast<DeviceStream*>(stream)->Fill(static_cast<uint8_t*>(data), static_cast<size_t>(len));
}

// The silence has exactly the clip's length in bytes, so when the mixer loops the chunk, Fill
// wraps to the clip's start at the same point. Until the last step s owns everything, and an early
// return frees it.
bool MixerAudioBackend::PlayStreamed(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volume,
                                     bool loop) {
    auto s = std::make_unique<Streamed>();
    s->stream = DeviceStream::Open(clip, format_, channels_, frequency_);
    if (!s->stream) return false;
    // The mixer plays a chunk of silence as long as the clip and the effect writes the clip over it
    // as it goes, so looping, pausing, volume and the end work as for any chunk. The silence is
    // never written: its pages stay the kernel's shared zero page and cost no memory.
    s->bytes = s->stream->bytes();
    void* zeros = mmap(nullptr, s->bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (zeros == MAP_FAILED) return false;
    s->silence = zeros;
    s->chunk = Mix_QuickLoad_RAW(static_cast<Uint8*>(zeros), static_cast<Uint32>(s->bytes));
    if (!s->chunk) return false;
    // The effect goes on a free channel before the chunk starts there, so no block plays unstreamed.
    int ch = -1;
    // The effect needs a channel number before playback, so a free one is searched for here. With
    // all 32 busy, the first round grows to 64 and the second finds channel 32.
    for (int round = 0; round < 2 && ch < 0; ++round) {
        for (int i = 0; i < allocated_ && ch < 0; ++i)
            if (!Mix_Playing(i)) ch = i;
        if (ch < 0 && allocated_ < kMaxChannels) allocated_ = Mix_AllocateChannels(std::min(kMaxChannels, allocated_ * 2));
    }
    if (ch < 0 || !Mix_RegisterEffect(ch, StreamEffect, nullptr, s->stream.get())) return false;
    // Without unregistering, the channel would keep an effect pointing at a stream that is freed
    // on return.
    if (Mix_PlayChannel(ch, s->chunk, loop ? -1 : 0) < 0) return Mix_UnregisterAllEffects(ch), false;
    Mix_Volume(ch, MixVolume(volume));
    mains_[voice] = Channel{ch, s->chunk, 1.0f};
    streamed_[voice] = std::move(s);
    return true;
}

void MixerAudioBackend::PlayOneShot(VoiceId voice, ShotId shot, const std::string&,
                                    const std::shared_ptr<const AudioClip>& clip, float volume, float volumeScale,
                                    float pitch) {
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    const int ch = Start(chunk, false, volume * volumeScale);
    // The scale is kept so that SetVolume can work out the one-shot's loudness again from the
    // voice's new volume.
    if (ch >= 0) shots_[shot] = {voice, Channel{ch, chunk, volumeScale}};
}

void MixerAudioBackend::Stop(VoiceId voice) {
    StopMain(voice);
    for (auto it = shots_.begin(); it != shots_.end();)
        if (it->second.first == voice) Halt(it->second.second), it = shots_.erase(it);
        else ++it;
}

void MixerAudioBackend::StopMain(VoiceId voice) {
    // Keeps Update from starting the voice later. The conversion itself runs on, and its chunk is
    // cached for the next Play.
    waiting_.erase(voice);
    if (auto it = mains_.find(voice); it != mains_.end()) Halt(it->second), mains_.erase(it);
    streamed_.erase(voice);   // after the halt: its effect no longer runs
}

void MixerAudioBackend::StopShot(ShotId shot) {
    if (auto it = shots_.find(shot); it != shots_.end()) Halt(it->second.second), shots_.erase(it);
}

void MixerAudioBackend::Hold(const Channel& c, bool paused) {
    if (!Owns(c)) return;
    if (paused) Mix_Pause(c.channel);
    else Mix_Resume(c.channel);
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
    // A waiting voice has no channel yet, so the flag is stored and Update applies it at the
    // start.
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.paused = paused;
    if (auto it = mains_.find(voice); it != mains_.end()) Hold(it->second, paused);
}

void MixerAudioBackend::SetShotPaused(ShotId shot, bool paused) {
    if (auto it = shots_.find(shot); it != shots_.end()) Hold(it->second.second, paused);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.volume = volume;
    if (auto it = mains_.find(voice); it != mains_.end() && Owns(it->second))
        Mix_Volume(it->second.channel, MixVolume(volume));
    for (auto& [id, s] : shots_)
        if (s.first == voice && Owns(s.second)) Mix_Volume(s.second.channel, MixVolume(volume * s.second.scale));
}

// Installs finished conversions first, then starts the voices waiting for them, so both happen in
// the same call.
void MixerAudioBackend::Update() {
    for (auto it = converting_.begin(); it != converting_.end();) {
        // A wait of zero seconds only polls, so a running conversion never holds up the caller.
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        Install(it->first, it->second.get());
        it = converting_.erase(it);
        // The worker's scratch buffers went back to its own heap arena: hand them to the system.
        malloc_trim(0);
    }
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        auto chunk = chunks_.find(it->second.key);
        if (chunk == chunks_.end()) {
            // Still converting, or the conversion failed (then the voice stays silent, as before).
            it = converting_.count(it->second.key) ? std::next(it) : waiting_.erase(it);
            continue;
        }
        const Waiting& w = it->second;
        const int ch = Start(chunk->second.chunk, w.loop, w.volume);
        if (ch >= 0) {
            mains_[it->first] = Channel{ch, chunk->second.chunk, 1.0f};
            if (w.paused) Mix_Pause(ch);
        }
        // Dropped even when no channel was free: the voice then stays silent and is not retried. w
        // refers into this entry and must not be used after this.
        it = waiting_.erase(it);
    }
}

}  // namespace sk
