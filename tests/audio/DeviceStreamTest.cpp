// Long clips stream to the device block by block. What the device gets must be the very bytes a
// clip converted whole would give: read in any pieces, looped, on the shipped music and through
// the mixer on SDL's dummy device.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/DeviceStream.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/World.h"

namespace sk {
namespace {

std::shared_ptr<AudioClip> ShippedClip(const std::string& name) {
    const char* assets = std::getenv("SKARVEL_ASSETS");
    std::ifstream in(std::string(assets ? assets : "assets") + "/sounds/" + name + ".json");
    std::string err;
    auto clip = ClipSynth::Build(nlohmann::json::parse(in), name, err);
    EXPECT_TRUE(clip) << name << ": " << err;
    return clip;
}

// The clip converted whole, as a chunk would hold it.
std::vector<uint8_t> Whole(const AudioClip& clip, unsigned short format, int channels) {
    std::vector<float> all = clip.Render();
    return DeviceStream::ToDevice(all, clip.channels(), format, channels, kAudioSampleRate);
}

struct StreamCase {
    const char* name;
    bool shippedMusic;     // else a short mono recipe with every wave
    unsigned short format;
    int channels;
    size_t piece;          // bytes asked for at a time (the mixer asks for what its buffer holds)
};

class StreamedClip : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamedClip, GivesTheWholeClipsBytesInAnyPiecesAndLoops) {
    const StreamCase& c = GetParam();
    std::shared_ptr<AudioClip> clip;
    if (c.shippedMusic) {
        clip = ShippedClip("music_level_fast");
    } else {
        std::string err;
        clip = ClipSynth::Build(nlohmann::json::parse(R"({"duration":0.2,"segments":[
            {"wave":"square","notes":[220,0,330],"duration":0.03,"duty":0.3},
            {"start":0.01,"wave":"noise","frequency":3000,"duration":0.05,"seed":9},
            {"start":0.05,"wave":"sine","frequency":300,"sweepTo":900,"sweep":"exponential","duration":0.3}]})"),
                                "mixed", err);
        ASSERT_TRUE(clip) << err;
    }
    ASSERT_TRUE(clip);
    const std::vector<uint8_t> whole = Whole(*clip, c.format, c.channels);
    auto stream = DeviceStream::Open(clip, c.format, c.channels, kAudioSampleRate);
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->bytes(), whole.size());
    // One and a half times round: the loop must come back to the clip's first byte.
    const size_t total = whole.size() + whole.size() / 2;
    std::vector<uint8_t> got(total);
    for (size_t at = 0, k = 0; at < total; ++k) {
        const size_t n = std::min(total - at, k % 3 == 2 ? 1 + c.piece / 3 : c.piece);   // uneven pieces too
        stream->Fill(got.data() + at, n);
        at += n;
    }
    ASSERT_TRUE(std::equal(whole.begin(), whole.end(), got.begin())) << "first time round differs";
    EXPECT_TRUE(std::equal(got.begin() + static_cast<std::ptrdiff_t>(whole.size()), got.end(), whole.begin()))
        << "the loop does not start over";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, StreamedClip,
    testing::Values(StreamCase{"musicOnStereo16", true, AUDIO_S16SYS, 2, 4096},
                    StreamCase{"musicOnStereoFloat", true, AUDIO_F32SYS, 2, 8192},
                    StreamCase{"monoOnStereo16", false, AUDIO_S16SYS, 2, 4096},
                    StreamCase{"monoOnMono16OddPieces", false, AUDIO_S16SYS, 1, 333}),
    [](auto& i) { return std::string(i.param.name); });

TEST(StreamedClip, IsRefusedOnADeviceOfAnotherRate) {
    EXPECT_FALSE(DeviceStream::Open(testkit::ClipOfFrames("m", 200), AUDIO_S16SYS, 2, 48000));
    EXPECT_TRUE(DeviceStream::Open(testkit::ClipOfFrames("m", 200), AUDIO_S16SYS, 2, kAudioSampleRate));
}

// What the mixer sends to the device, gathered after every channel is mixed.
struct Capture {
    std::mutex mutex;
    std::vector<uint8_t> bytes;
    static void Hook(void* self, Uint8* stream, int len) {
        auto* c = static_cast<Capture*>(self);
        std::lock_guard lock(c->mutex);
        c->bytes.insert(c->bytes.end(), stream, stream + len);
    }
};

TEST(MixerAudioBackend, StreamsTheShippedMenuMusicAsItsWholeConversionSounds) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string err;
    auto mixer = MixerAudioBackend::Open(err);
    if (!mixer) GTEST_SKIP() << err;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (freq != kAudioSampleRate) GTEST_SKIP() << "the dummy device runs at " << freq << " Hz";
    auto clip = ShippedClip("music_menu");
    ASSERT_TRUE(clip);
    const std::vector<uint8_t> whole = Whole(*clip, format, channels);
    // The menu music starts from silence: find where the sound begins in both.
    const auto first = [](const std::vector<uint8_t>& v) {
        return static_cast<size_t>(std::find_if(v.begin(), v.end(), [](uint8_t b) { return b != 0; }) - v.begin());
    };
    const size_t soundAt = first(whole);
    ASSERT_LT(soundAt, whole.size());

    Capture capture;
    Mix_SetPostMix(Capture::Hook, &capture);
    World world;
    world.AddSystem<AudioSystem>(std::move(mixer));
    auto* src = world.CreateObject("Music")->AddComponent<AudioSource>();
    src->clip = ClipRef(clip);
    src->loop = true;
    src->Play();
    EXPECT_TRUE(src->isPlaying()) << "a streamed voice starts at once";
    const size_t wanted = soundAt + static_cast<size_t>(kAudioSampleRate) * 4 / 2;   // half a second of sound
    for (int i = 0; i < 400; ++i) {
        world.RunFrames(1);
        SDL_Delay(5);
        std::lock_guard lock(capture.mutex);
        if (capture.bytes.size() > wanted + 4 * 8192) break;
    }
    src->Stop();
    Mix_SetPostMix(nullptr, nullptr);
    std::lock_guard lock(capture.mutex);
    const size_t heardAt = first(capture.bytes);
    ASSERT_LT(heardAt, capture.bytes.size()) << "nothing was heard";
    ASSERT_GE(capture.bytes.size() - heardAt, wanted - soundAt) << "the device played too little to compare";
    EXPECT_TRUE(std::equal(whole.begin() + static_cast<std::ptrdiff_t>(soundAt),
                           whole.begin() + static_cast<std::ptrdiff_t>(wanted),
                           capture.bytes.begin() + static_cast<std::ptrdiff_t>(heardAt)));
}

}  // namespace
}  // namespace sk
