#pragma once
// The sound-device backend on SDL2_mixer: every voice (a source's main clip, each one-shot) plays
// on a mixer channel; a looping clip loops on its channel. Clips become mixer chunks in the
// device's format once per clip and pitch. A long clip (music) at its own pitch is streamed: made
// and converted block by block as the device plays it, never whole. At another pitch (or on a
// device of another rate) it is converted whole on a worker thread and its voice starts when it
// is ready, so starting the music never holds up a frame.

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/DeviceStream.h"

struct Mix_Chunk;

namespace sk {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the default sound device; null with `error` when there is none or it refuses.
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
    ~MixerAudioBackend() override;

    const char* name() const override { return "mixer"; }
    void Play(VoiceId voice, const std::string& label, const std::shared_ptr<const AudioClip>& clip, float volume,
              float pitch, bool loop) override;
    void PlayOneShot(VoiceId voice, ShotId shot, const std::string& label, const std::shared_ptr<const AudioClip>& clip,
                     float volume, float volumeScale, float pitch) override;
    void Stop(VoiceId voice) override;
    void StopMain(VoiceId voice) override;
    void StopShot(ShotId shot) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetShotPaused(ShotId shot, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Update() override;

private:
    MixerAudioBackend(int frequency, unsigned short format, int channels);

    struct Chunk {
        std::shared_ptr<const AudioClip> clip;   // kept so its address is never reused by another
        std::vector<unsigned char> pcm;          // the chunk points into this
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        float scale = 1.0f;   // one-shot volume scale
    };
    struct ChunkKey {
        const AudioClip* clip;
        int pitchStep;
        bool operator<(const ChunkKey& o) const { return clip != o.clip ? clip < o.clip : pitchStep < o.pitchStep; }
    };

    // A main voice whose clip is still being converted.
    struct Waiting {
        std::shared_ptr<const AudioClip> clip;
        ChunkKey key;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
    };

    // A main voice streamed over a silent chunk as long as the clip.
    struct Streamed {
        std::unique_ptr<DeviceStream> stream;
        void* silence = nullptr;
        size_t bytes = 0;
        Mix_Chunk* chunk = nullptr;
        ~Streamed();
    };

    static void StreamEffect(int channel, void* data, int len, void* stream);
    // Starts the voice streamed; false when the clip cannot stream on this device.
    bool PlayStreamed(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    static ChunkKey KeyFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    // The clip at that pitch in the device's format (pcm filled, no mixer chunk yet); any thread.
    static Chunk Convert(const std::shared_ptr<const AudioClip>& clip, int step, unsigned short format, int channels,
                         int frequency);
    Mix_Chunk* Install(const ChunkKey& key, Chunk c);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    int Start(Mix_Chunk* chunk, bool loop, float volume);
    // Whether the channel still plays our chunk (a finished channel may have been reused).
    static bool Owns(const Channel& c);
    static void Halt(const Channel& c);
    static void Hold(const Channel& c, bool paused);

    int frequency_;
    unsigned short format_;
    int channels_;
    int allocated_ = 0;
    std::map<ChunkKey, Chunk> chunks_;
    std::map<ChunkKey, std::shared_future<Chunk>> converting_;
    std::map<VoiceId, Waiting> waiting_;
    std::map<VoiceId, Channel> mains_;
    std::map<VoiceId, std::unique_ptr<Streamed>> streamed_;
    std::map<ShotId, std::pair<VoiceId, Channel>> shots_;
};

}  // namespace sk
