// Sources on the silent backend: what plays on each, what was played once and how loud, and how
// the playback clock follows frames, pauses, loops and the life of the object.

#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"

namespace sk {
namespace {

// Runs AudioSource components frame by frame in a World on the silent backend and compares two
// views of each step: what the source reports about itself, and the voices and one-shots the
// backend holds under the object's name. AudioFixture builds a new world for each test, so no
// sound or pause carries over. The table-driven tests play a script of operations and frame
// counts, while the others step by hand. Expected times are whole frame counts times this 1/60
// second step, compared with a small tolerance because they are floating point.
constexpr double kFrame = 1.0 / 60.0;
using Event = SilentAudioBackend::Event;

// Members are initialised in the order they are declared: the world first, then the audio system
// installed in it, then the backend taken from that system. Keep that order, since each reference
// is made from the member before it.
class AudioFixture {
public:
    World world;
    AudioSystem& audio = InstallAudio(world, true);
    SilentAudioBackend& silent = *audio.silent();
    ClipRef second = ClipRef(testkit::ClipOfFrames("second", 60));   // one second
    ClipRef tenFrames = ClipRef(testkit::ClipOfFrames("tenFrames", 10));

    // The object's name is also the key for VoiceNamed and OneShotsOf, so two sources in one test
    // need different names. The source stays stopped until the test calls Play.
    AudioSource& Source(const std::string& name, const ClipRef& clip) {
        auto* s = world.CreateObject(name)->AddComponent<AudioSource>();
        s->clip = clip;
        return *s;
    }
};

enum class Op { Play, Pause, UnPause, Stop };

// The last three fields are the state expected once the whole script has run. With both flags
// false the source is stopped and must have no voice; a paused source counts as not playing.
struct TransportCase {
    const char* name;
    std::vector<std::pair<Op, int>> script;   // an operation, then that many frames
    bool playing, paused;
    int timeFrames;
};

class Transport : public ::testing::TestWithParam<TransportCase> {};

TEST_P(Transport, SourceAndBackendAgreeOnWhatPlays) {
    AudioFixture f;
    AudioSource& src = f.Source("Music", f.second);
    for (auto [op, frames] : GetParam().script) {
        switch (op) {
            case Op::Play: src.Play(); break;
            case Op::Pause: src.Pause(); break;
            case Op::UnPause: src.UnPause(); break;
            case Op::Stop: src.Stop(); break;
        }
        // Frames run after the operation, so a count of 3 after Play means three frames of sound.
        f.world.RunFrames(frames);
    }
    EXPECT_EQ(src.isPlaying(), GetParam().playing);
    EXPECT_EQ(src.isPaused(), GetParam().paused);
    EXPECT_NEAR(src.time(), GetParam().timeFrames * kFrame, 1e-5);
    const auto* voice = f.silent.VoiceNamed("Music");
    // A paused source keeps its voice and only a stopped one gives it up. The check below is an
    // ASSERT because the voice is dereferenced right after it.
    const bool sounding = GetParam().playing || GetParam().paused;
    ASSERT_EQ(voice != nullptr, sounding);
    if (sounding) {
        EXPECT_EQ(voice->clip, "second");
        EXPECT_EQ(voice->paused, GetParam().paused);
    }
}

// In unPauseResumes the clock counts 3 frames, holds for 5, then counts 2 more, giving 5. In
// playWhilePausedRestarts the second Play goes back to 0 and clears the pause, so one more frame
// gives 1.
INSTANTIATE_TEST_SUITE_P(
    AudioSource, Transport,
    ::testing::Values(TransportCase{"playAdvancesWithFrames", {{Op::Play, 3}}, true, false, 3},
                      TransportCase{"pauseHoldsTheClock", {{Op::Play, 3}, {Op::Pause, 5}}, false, true, 3},
                      TransportCase{"unPauseResumes", {{Op::Play, 3}, {Op::Pause, 5}, {Op::UnPause, 2}}, true, false, 5},
                      TransportCase{"stopRewinds", {{Op::Play, 3}, {Op::Stop, 2}}, false, false, 0},
                      TransportCase{"playAgainRestarts", {{Op::Play, 3}, {Op::Play, 2}}, true, false, 2},
                      TransportCase{"playWhilePausedRestarts", {{Op::Play, 3}, {Op::Pause, 1}, {Op::Play, 1}}, true,
                                    false, 1},
                      TransportCase{"unPauseWithoutPauseChangesNothing", {{Op::Play, 2}, {Op::UnPause, 1}}, true,
                                    false, 3},
                      TransportCase{"pauseWhenStoppedChangesNothing", {{Op::Pause, 2}}, false, false, 0}),
    [](auto& i) { return std::string(i.param.name); });

TEST(AudioSource, OneShotOverlapsWithoutChangingTheClip) {
    AudioFixture f;
    AudioSource& as = f.Source("As", f.second);
    as.loop = true;
    as.Play();
    f.world.RunFrames(2);
    as.PlayOneShot(f.tenFrames, 0.8f);
    as.PlayOneShot(f.tenFrames, 0.8f);   // two overlapping cues
    EXPECT_EQ(as.clip, f.second);
    EXPECT_EQ(f.silent.VoiceNamed("As")->clip, "second");
    ASSERT_EQ(f.silent.OneShotsOf("As").size(), 2u);
    EXPECT_EQ(f.silent.OneShotsOf("As")[0].clip, "tenFrames");
    EXPECT_FLOAT_EQ(f.silent.OneShotsOf("As")[0].volumeScale, 0.8f);
    EXPECT_EQ(as.oneShotsPlaying(), 2u);
    // Ten frames are exactly the length of the one-shots, so both end here. The looping clip goes
    // on, and its clock reads 2 + 10 = 12 frames, well short of its 60-frame wrap.
    f.world.RunFrames(10);
    EXPECT_EQ(as.oneShotsPlaying(), 0u);
    EXPECT_TRUE(f.silent.shots().empty());
    EXPECT_TRUE(as.isPlaying());
    EXPECT_NEAR(as.time(), 12 * kFrame, 1e-5);
}

TEST(AudioSource, OneShotOnAStoppedSourceLeavesItStopped) {
    AudioFixture f;
    AudioSource& fx = f.Source("Fx", f.second);
    fx.PlayOneShot(f.tenFrames);
    EXPECT_FALSE(fx.isPlaying());
    // A one-shot is kept apart from voices: the source has one sounding, yet no voice and no
    // playing state.
    EXPECT_EQ(f.silent.VoiceNamed("Fx"), nullptr);
    EXPECT_EQ(f.silent.OneShotsOf("Fx").size(), 1u);
    fx.PlayOneShot(ClipRef());   // a clip field left empty plays nothing
    EXPECT_EQ(f.silent.OneShotsOf("Fx").size(), 1u);
}

struct LoopCase {
    const char* name;
    bool loop;
    int frames;
    bool playing;
    int timeFrames;
};

class Looping : public ::testing::TestWithParam<LoopCase> {};

// The clip lasts ten frames, so the table tests either side of that boundary. A clip that ends by
// itself also loses its voice and rewinds to 0, just as Stop does.
TEST_P(Looping, ANonLoopingClipStopsAfterItsLengthInFrames) {
    AudioFixture f;
    AudioSource& src = f.Source("Fx", f.tenFrames);
    src.loop = GetParam().loop;
    src.Play();
    f.world.RunFrames(GetParam().frames);
    EXPECT_EQ(src.isPlaying(), GetParam().playing);
    EXPECT_NEAR(src.time(), GetParam().timeFrames * kFrame, 1e-5);
    EXPECT_EQ(f.silent.VoiceNamed("Fx") != nullptr, GetParam().playing);
}

// Time wraps by the clip length: 25 frames of a ten-frame loop are two full passes and 5 frames of
// the third.
INSTANTIATE_TEST_SUITE_P(AudioSource, Looping,
                         ::testing::Values(LoopCase{"onceStillPlayingBeforeItsEnd", false, 9, true, 9},
                                           LoopCase{"onceStoppedAtItsEnd", false, 10, false, 0},
                                           LoopCase{"loopWrapsAtItsEnd", true, 10, true, 0},
                                           LoopCase{"loopKeepsGoing", true, 25, true, 5}),
                         [](auto& i) { return std::string(i.param.name); });

// At pitch 2 each frame uses up two frames of clip: after 4 frames 8 of the 10 are gone and it
// still plays, and the fifth reaches the end.
TEST(AudioSource, DoubledPitchEndsInHalfTheFrames) {
    AudioFixture f;
    AudioSource& src = f.Source("Fx", f.tenFrames);
    src.pitch = 2.0f;
    src.Play();
    f.world.RunFrames(4);
    EXPECT_TRUE(src.isPlaying());
    f.world.RunFrames(1);
    EXPECT_FALSE(src.isPlaying());
}

TEST(AudioSource, DeactivatingOrDestroyingTheObjectStopsItsSound) {
    AudioFixture f;
    AudioSource& loopSrc = f.Source("Traffic", f.second);
    loopSrc.loop = true;
    loopSrc.playOnAwake = true;
    loopSrc.Play();
    loopSrc.PlayOneShot(f.tenFrames);
    f.world.RunFrames(1);
    // No frame runs before the checks, so deactivating must stop the voice and the one-shot at
    // once.
    loopSrc.gameObject().SetActive(false);
    EXPECT_FALSE(loopSrc.isPlaying());
    EXPECT_EQ(f.silent.VoiceNamed("Traffic"), nullptr);
    EXPECT_TRUE(f.silent.shots().empty());
    loopSrc.Play();   // an inactive source cannot play
    EXPECT_EQ(f.silent.VoiceNamed("Traffic"), nullptr);

    loopSrc.gameObject().SetActive(true);   // play-on-awake starts it again
    EXPECT_TRUE(loopSrc.isPlaying());
    f.world.Destroy(&loopSrc.gameObject());
    // The object may be gone after this frame, so only the backend and the audio system are asked
    // from here on, not loopSrc.
    f.world.RunFrames(1);
    EXPECT_EQ(f.silent.VoiceNamed("Traffic"), nullptr);
    EXPECT_EQ(f.audio.sourceCount(), 0u);
}

TEST(AudioSource, VolumeIsSourceTimesMasterAndSilentWhenMuted) {
    AudioFixture f;
    AudioSource& src = f.Source("As", f.second);
    src.volume = 0.8f;
    f.audio.SetMasterVolume(0.5f);
    src.Play();
    // Play applies the volume at once, without waiting for a frame: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(f.silent.VoiceNamed("As")->volume, 0.4f);
    src.volume = 0.2f;   // a field written directly is applied at the end of the frame
    f.world.RunFrames(1);
    EXPECT_FLOAT_EQ(f.silent.VoiceNamed("As")->volume, 0.1f);
    src.mute = true;
    f.world.RunFrames(1);
    EXPECT_FLOAT_EQ(f.silent.VoiceNamed("As")->volume, 0.0f);
    // Muting only takes the level to zero; the source goes on playing.
    EXPECT_TRUE(src.isPlaying());
    src.PlayOneShot(f.tenFrames, 0.8f);
    EXPECT_FLOAT_EQ(f.silent.OneShotsOf("As").back().volume, 0.0f);
}

// The global pause and a source's own pause are separate states. Music counts 2 frames, holds for
// 5, then reaches 3, while fx, paused by its own call, must stay paused when the global pause is
// lifted.
TEST(AudioSource, GlobalPauseHoldsEverySourceAndKeepsTheirOwnPause) {
    AudioFixture f;
    AudioSource& music = f.Source("Music", f.second);
    AudioSource& fx = f.Source("Fx", f.second);
    music.Play();
    fx.Play();
    fx.Pause();
    f.world.RunFrames(2);
    f.audio.SetPaused(true);
    f.world.RunFrames(5);
    EXPECT_NEAR(music.time(), 2 * kFrame, 1e-5);
    EXPECT_TRUE(f.silent.VoiceNamed("Music")->paused);
    f.audio.SetPaused(false);
    f.world.RunFrames(1);
    EXPECT_NEAR(music.time(), 3 * kFrame, 1e-5);
    EXPECT_FALSE(f.silent.VoiceNamed("Music")->paused);
    EXPECT_TRUE(f.silent.VoiceNamed("Fx")->paused);
    EXPECT_TRUE(fx.isPaused());
}

TEST(AudioSource, AssigningAnotherClipStopsThePlayingOne) {
    AudioFixture f;
    AudioSource& as = f.Source("As", f.second);
    as.Play();
    as.clip = f.tenFrames;
    // The clip is a plain field, so the swap is checked after a frame has run. The old sound stops
    // and the new clip does not start until Play is called.
    f.world.RunFrames(1);
    EXPECT_FALSE(as.isPlaying());
    EXPECT_EQ(f.silent.VoiceNamed("As"), nullptr);
    as.Play();
    EXPECT_EQ(f.silent.VoiceNamed("As")->clip, "tenFrames");
}

TEST(AudioSource, ADisabledSourcePlaysNothing) {
    AudioFixture f;
    AudioSource& src = f.Source("Fx", f.second);
    src.SetEnabled(false);
    src.Play();
    src.PlayOneShot(f.tenFrames);
    EXPECT_FALSE(src.isPlaying());
    // An empty log is stricter than finding no voice: neither Play nor PlayOneShot may leave an
    // entry in it.
    EXPECT_TRUE(f.silent.log().empty());
}

}  // namespace
}  // namespace sk
