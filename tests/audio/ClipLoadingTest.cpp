// Clips come from the asset folder by name: recorded WAV files (any rate, mono or stereo) or
// synthesized recipes; scene fields name them, and a name that does not resolve fails the load
// with the file, object and field.

#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/WavLoader.h"
#include "engine/data/TemplateLibrary.h"

namespace sk {
namespace {

using testkit::TempFolder;

// A 16-bit PCM WAV file's bytes: `frames` frames of a 440 Hz sine at half scale.
std::string MakeWav(int rate, int channels, int frames) {
    // Both helpers append the lowest byte first, as WAV requires, whatever the byte order of the
    // machine. For example 44100, which is 0xAC44, becomes 44 AC 00 00 in four bytes.
    auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i)); };
    auto u16 = [](std::string& s, uint16_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); };
    // Two bytes for each 16-bit sample: 441 stereo frames take 441 x 2 x 2 = 1764 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::string w = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk with
    // its header, 8 for the data chunk's header, then the samples.
    u32(w, 36 + dataBytes);
    w += "WAVEfmt ";
    u32(w, 16);
    // Format 1 is uncompressed PCM, whose format chunk has the 16-byte body announced just above.
    u16(w, 1);
    u16(w, static_cast<uint16_t>(channels));
    u32(w, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame below. At 44100 Hz stereo they are 176400 and 4, and
    // both must agree with the rate, channels and sample size written around them.
    u32(w, static_cast<uint32_t>(rate * channels * 2));
    u16(w, static_cast<uint16_t>(channels * 2));
    u16(w, 16);
    w += "data";
    u32(w, dataBytes);
    // Samples are interleaved, with the same value in each channel. The amplitude of 16384 out of
    // 32768 is the 0.5 peak the loading test looks for.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            u16(w, static_cast<uint16_t>(static_cast<int16_t>(std::lround(16384.0 * std::sin(f * 2 * M_PI * 440 / rate)))));
    return w;
}

// expectedFrames counts frames after conversion to the engine's rate. The 22050 Hz case has 2205
// frames, a tenth of a second, which becomes 4410 frames at 44100 Hz.
struct WavCase {
    const char* name;
    int rate, channels, frames;
    size_t expectedFrames;
};

class WavFile : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavFile, LoadsAtTheEngineRateKeepingItsChannels) {
    TempFolder dir;
    const WavCase& c = GetParam();
    const std::string path = dir.Write("sounds/tone.wav", MakeWav(c.rate, c.channels, c.frames));
    std::string err;
    auto clip = WavLoader::Load(path, "tone", err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->channels(), c.channels);
    // Resampling may add or lose a few frames at the ends, so a difference of up to 4 is accepted.
    // The peak has some room for the same reason.
    EXPECT_NEAR(static_cast<double>(clip->frames()), static_cast<double>(c.expectedFrames), 4.0);
    EXPECT_NEAR(clip->Peak(), 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(WavLoader, WavFile,
                         ::testing::Values(WavCase{"mono44k", 44100, 1, 4410, 4410},
                                           WavCase{"stereo44k", 44100, 2, 441, 441},
                                           WavCase{"mono22kResampled", 22050, 1, 2205, 4410}),
                         [](auto& i) { return std::string(i.param.name); });

TEST(WavLoader, ABrokenFileIsReportedWithItsPath) {
    TempFolder dir;
    const std::string path = dir.Write("sounds/bad.wav", "RIFF....not a wave at all");
    std::string err;
    EXPECT_FALSE(WavLoader::Load(path, "bad", err));
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the path and a colon.
    EXPECT_EQ(err.rfind(path + ": ", 0), 0u) << err;
}

// A tenth of a second at 44100 Hz, so it renders to 4410 frames. It names no channel count and
// comes out mono.
constexpr const char* kBeep = R"({"segments":[{"wave":"sine","frequency":880,"duration":0.1}]})";

TEST(ClipLibrary, ResolvesRecipesAndRecordingsOnceWithTheRecordingFirst) {
    TempFolder dir;
    dir.Write("sounds/beep.json", kBeep);
    dir.Write("sounds/both.json", kBeep);
    // The recording is stereo and the recipe of the same name is mono, so the channel count shows
    // which of the two was picked.
    dir.Write("sounds/both.wav", MakeWav(44100, 2, 100));
    ClipLibrary lib(dir.path());
    std::string err;
    auto beep = lib.Get("beep", err);
    ASSERT_TRUE(beep) << err;
    EXPECT_EQ(beep->frames(), 4410u);
    // Compares pointers, not samples: the second call must hand back the very same clip.
    EXPECT_EQ(lib.Get("beep", err), beep);   // cached
    auto both = lib.Get("both", err);
    ASSERT_TRUE(both) << err;
    EXPECT_EQ(both->channels(), 2);   // the recording, not the recipe
}

struct MissingClipCase {
    const char* name;
    const char* clip;
    const char* error;
};

class ClipLibraryRefusal : public ::testing::TestWithParam<MissingClipCase> {};

TEST_P(ClipLibraryRefusal, NamesTheProblem) {
    TempFolder dir;
    // Valid JSON with an unknown wave, so the recipe check has to refuse it. The next file is not
    // JSON at all and fails earlier, at parsing.
    dir.Write("sounds/broken.json", R"({"segments":[{"wave":"hum","duration":1}]})");
    dir.Write("sounds/garbled.json", "{ not json");
    ClipLibrary lib(dir.path());
    std::string err;
    EXPECT_FALSE(lib.Get(GetParam().clip, err));
    EXPECT_NE(err.find(GetParam().error), std::string::npos) << err;
    // A separate string, so the second call has to write the whole message again and cannot pass
    // on text left over from the first.
    std::string again;
    EXPECT_FALSE(lib.Get(GetParam().clip, again));
    EXPECT_EQ(again, err);   // the same report every time
}

// The expected texts are fragments because the full messages can hold the temporary folder's path,
// which differs on each run.
INSTANTIATE_TEST_SUITE_P(
    ClipLibrary, ClipLibraryRefusal,
    ::testing::Values(MissingClipCase{"missing", "nothere", "no clip named 'nothere' (neither "},
                      MissingClipCase{"pathEscape", "../secret", "'../secret' is not a valid clip name"},
                      MissingClipCase{"badRecipe", "broken", "sounds/broken.json: segment 0: field 'wave'"},
                      MissingClipCase{"badJson", "garbled", "sounds/garbled.json"}),
    [](auto& i) { return std::string(i.param.name); });

// A world on a fixture asset folder with the audio components registered.
struct SceneFixture {
    // Members are destroyed in reverse order, so the world goes first, while the registry and the
    // folder it was loaded from still exist.
    TempFolder dir;
    ComponentRegistry registry;
    World world;
    SceneFixture() {
        RegisterAudioComponents(registry);
        dir.Write("sounds/beep.json", kBeep);
    }
    // Each call overwrites the same scene file and installs the data layer before loading. On
    // false the reason is in the scene manager's lastError. A test that needs sound must call
    // InstallAudio before this.
    bool Load(const std::string& sceneJson) {
        dir.Write("scenes/Test.json", sceneJson);
        InstallDataLayer(world, dir.path(), registry);
        return world.scenes().LoadScene("Test");
    }
};

TEST(ClipField, NamesAClipAndAPlayOnAwakeSourceStartsWithTheScene) {
    SceneFixture f;
    auto& audio = InstallAudio(f.world, true);
    ASSERT_TRUE(f.Load(R"({"objects":[
        {"name":"Music","components":[{"type":"AudioSource","clip":"beep","volume":0.5,"loop":true}]},
        {"name":"Quiet","components":[{"type":"AudioSource","clip":null,"playOnAwake":false}]}]})"))
        << f.world.scenes().lastError();
    auto* music = f.world.Find("Music")->GetComponent<AudioSource>();
    EXPECT_EQ(music->clip.name(), "beep");
    // The scene does not set playOnAwake for Music and no frame has run, so the source starts by
    // default, and during the load itself. Quiet has to turn that off explicitly.
    EXPECT_TRUE(music->isPlaying());
    const auto* voice = audio.silent()->VoiceNamed("Music");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->clip, "beep");
    EXPECT_FLOAT_EQ(voice->volume, 0.5f);
    EXPECT_TRUE(voice->loop);
    EXPECT_FALSE(f.world.Find("Quiet")->GetComponent<AudioSource>()->clip);
}

TEST(ClipField, ARecipeIsRenderedOncePerProcessHoweverManyScenesAndWorldsLoadIt) {
    SceneFixture first;
    // No audio system is installed in this test, so resolving a clip field does not depend on one.
    const std::string scene = R"({"objects":[{"name":"Fx","components":[{"type":"AudioSource","clip":"beep"}]}]})";
    ASSERT_TRUE(first.Load(scene)) << first.world.scenes().lastError();
    const AudioClip* rendered = first.world.Find("Fx")->GetComponent<AudioSource>()->clip.get();
    ASSERT_NE(rendered, nullptr);
    ASSERT_TRUE(first.world.scenes().LoadScene("Test"));   // the level loaded again
    EXPECT_EQ(first.world.Find("Fx")->GetComponent<AudioSource>()->clip.get(), rendered);
    // A second world on the same folder (the next game of a session) finds it ready too.
    World second;
    // The second world uses the first one's folder and registry, and the first is still alive.
    // Getting the same pointer means rendered clips are shared beyond a single world.
    InstallDataLayer(second, first.dir.path(), first.registry);
    ASSERT_TRUE(second.scenes().LoadScene("Test")) << second.scenes().lastError();
    EXPECT_EQ(second.Find("Fx")->GetComponent<AudioSource>()->clip.get(), rendered);
}

TEST(ClipField, AMissingClipFailsTheLoadNamingFileObjectAndField) {
    SceneFixture f;
    EXPECT_FALSE(f.Load(R"({"objects":[{"name":"Bank","children":[
        {"name":"Fx","components":[{"type":"AudioSource","clip":"nothere"}]}]}]})"));
    const std::string& err = f.world.scenes().lastError();
    EXPECT_NE(err.find("Test.json"), std::string::npos) << err;
    // The object is named by its path from the root, which tells apart children that share a name.
    EXPECT_NE(err.find("Bank/Fx"), std::string::npos) << err;
    EXPECT_NE(err.find("field 'clip'"), std::string::npos) << err;
    EXPECT_NE(err.find("no clip named 'nothere'"), std::string::npos) << err;
    // Bank itself is valid, but a failed load must leave no part of the scene behind.
    EXPECT_EQ(f.world.objectCount(), 0u);
}

TEST(ClipField, ANumberIsNotAClip) {
    SceneFixture f;
    EXPECT_FALSE(f.Load(R"({"objects":[{"name":"Fx","components":[{"type":"AudioSource","clip":3}]}]})"));
    EXPECT_NE(f.world.scenes().lastError().find("expected a clip name"), std::string::npos);
}

}  // namespace
}  // namespace sk
