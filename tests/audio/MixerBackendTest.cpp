// The device backend on SDL's dummy driver (no speakers needed): clips become chunks, sources
// play, overlap, pause and stop through it; a machine without a device falls back to silence.

#include <cstdlib>

#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"

namespace sk {
namespace {

TEST(MixerAudioBackend, PlaysSourcesOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string err;
    auto mixer = MixerAudioBackend::Open(err);
    if (!mixer) GTEST_SKIP() << err;
    World world;
    auto& audio = world.AddSystem<AudioSystem>(std::move(mixer));
    EXPECT_STREQ(audio.backend().name(), "mixer");
    auto* src = world.CreateObject("Music")->AddComponent<AudioSource>();
    src->clip = ClipRef(testkit::ClipOfFrames("music", 30));
    src->loop = true;
    src->pitch = 1.5f;   // resampled chunk
    src->Play();
    src->PlayOneShot(ClipRef(testkit::ClipOfFrames("cue", 5)), 0.5f);
    world.RunFrames(3);
    src->Pause();
    world.RunFrames(2);
    src->UnPause();
    src->volume = 0.3f;
    world.RunFrames(40);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->oneShotsPlaying(), 0u);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSystem, FallsBackToSilenceWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    auto backend = AudioSystem::OpenBackend(false);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(backend->name(), "silent");
    EXPECT_NE(said.find("continuing without sound"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

}  // namespace
}  // namespace sk
