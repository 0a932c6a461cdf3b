// Jumps, double jumps, the slide and its locks.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "player/MovementFixture.h"

namespace skarvel::test {
namespace {

// Each test here builds its own MovementWorld with the game state attached, so that the jump and
// slide counters can be read. Input is scripted and frames are run by hand, and the results are
// read straight from the movement component and the capsule. The table-driven suites take one row
// per test, while the others follow a single scenario. Every check depends on the frames run
// before it, because a tap or a stick move shows its effect once the world has advanced.
struct PressCase {
    const char* name;
    int pressesInAir;          // presses after the take-off, 6 frames apart
    // Expected doubleJump flag after the air presses and before the landing.
    bool doubleJumpUsed;
};

class JumpPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(JumpPresses, OneJumpAndOneDoubleJumpPerAirPhase) {
    MovementWorld w(true);
    w.Launch();
    ASSERT_TRUE(w.capsule->isGrounded());
    w.Script().Tap(sk::Key::Space);
    // Six frames carry the capsule off the floor, so the presses that follow count as air presses.
    w.World().RunFrames(6);
    ASSERT_FALSE(w.capsule->isGrounded());
    float before = 0.0f;
    for (int i = 0; i < GetParam().pressesInAir; ++i) {
        // Overwritten on each pass, so it ends as the vertical speed just ahead of the last press.
        // With two air presses it is the speed after the double jump, and a third press that gave
        // lift would push the next reading above it.
        before = w.move->playerMouvement.y;
        w.Script().Tap(sk::Key::Space);
        w.World().RunFrames(1);
    }
    EXPECT_EQ(w.move->doubleJump, GetParam().doubleJumpUsed);
    if (GetParam().pressesInAir == 1) {
        // The speed is read one frame after the press, hence a tolerance instead of an exact match
        // with saut.
        EXPECT_NEAR(w.move->playerMouvement.y, w.move->saut, 0.6f);
    }
    if (GetParam().pressesInAir >= 2) {
        EXPECT_LT(w.move->playerMouvement.y, before) << "the third press gave nothing";
    }
    EXPECT_EQ(w.Jumps(), 1) << "only jumps from the ground count";

    // Landing allows both jumps again.
    ASSERT_TRUE(w.Game().RunUntil([&] { return w.capsule->isGrounded() && w.move->canJump; }, 5.0));
    // One more frame after the landing, so the double jump flag may be cleared a frame later than
    // the contact.
    w.World().RunFrames(1);
    EXPECT_FALSE(w.move->doubleJump);
    w.Script().Tap(sk::Key::Space);
    w.World().RunFrames(1);
    EXPECT_EQ(w.Jumps(), 2);
}

const std::vector<PressCase> kPresses = {
    {"NoSecondPress", 0, false},
    {"DoubleJump", 1, true},
    {"ThirdPressIgnored", 2, true},
};
// The row's name becomes the test's suffix. GoogleTest wants these names unique within a suite and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Movement, JumpPresses, ::testing::ValuesIn(kPresses),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(MovementJump, StandingJumpBeforePlayIsStoredAndLiftsOnceTheStepRuns) {
    MovementWorld w(true);
    // The idle is run out by hand because Launch() would also set PartieLancer.
    w.World().RunFor(w.move->temps_Idle + 0.2);   // idle over, play not started
    ASSERT_FALSE(w.move->PartieLancer);
    w.Script().Tap(sk::Key::Space);
    w.World().RunFrames(1);
    // Exact equality: nothing has been taken off the stored speed during this frame.
    EXPECT_FLOAT_EQ(w.move->playerMouvement.y, w.move->saut);
    EXPECT_EQ(w.Jumps(), 1);
    const float y = w.hero->transform.position().y;
    w.move->PartieLancer = true;
    w.World().RunFrames(5);
    EXPECT_GT(w.hero->transform.position().y, y + 0.3f);
}

struct SlideCase {
    const char* name;
    bool running;
    bool airborne;
    // Calls SlidePlayer() again two frames into the first slide.
    bool secondSlide;
    bool slides;
};

class SlideRule : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlideRule, OnlyWhenRunningAndGrounded) {
    MovementWorld w(true);
    w.Launch();
    // Speed and height are noted before the slide, since it changes both and must restore both.
    const float speed = w.move->vitesse;
    const float height = w.capsule->height;
    if (GetParam().running) {
        w.Stick(0.0f, 1.0f);
        // A new finger lands on the stick's centre and reaches its place a frame later, so run
        // needs a few frames to come on.
        w.World().RunFrames(3);
    }
    if (GetParam().airborne) {
        w.Script().Tap(sk::Key::Space);
        w.World().RunFrames(6);
        ASSERT_FALSE(w.capsule->isGrounded());
    }
    // Guards the set-up: with the wrong run state, a refused slide would prove nothing about the
    // rule in this row.
    ASSERT_EQ(w.move->run, GetParam().running);
    w.move->SlidePlayer();
    if (GetParam().secondSlide) {
        w.World().RunFrames(2);
        w.move->SlidePlayer();
    }
    EXPECT_EQ(w.move->Sliding, GetParam().slides);
    if (GetParam().slides) {
        EXPECT_FLOAT_EQ(w.capsule->height, height / 2.0f);
        // A stacked second slide would give 1.5 * 1.5 = 2.25 times the speed, and a quarter of the
        // height instead of half.
        EXPECT_FLOAT_EQ(w.move->vitesse, speed * 1.5f) << "a second slide must not stack";
        EXPECT_EQ(w.state->jobs->Jb_Slide, 1);
        // glisser is the slide's length in seconds; the extra 0.1 s lets its end take effect.
        w.World().RunFor(w.move->glisser + 0.1);
        EXPECT_FALSE(w.move->Sliding);
        EXPECT_FLOAT_EQ(w.capsule->height, height);
        EXPECT_FLOAT_EQ(w.move->vitesse, speed);
        EXPECT_TRUE(w.move->canJump);
    } else {
        EXPECT_FLOAT_EQ(w.capsule->height, height);
        EXPECT_FLOAT_EQ(w.move->vitesse, speed);
    }
}

// The airborne row is running too, so its refusal comes from being off the ground and not from
// standing still.
const std::vector<SlideCase> kSlides = {
    {"Standing", false, false, false, false},
    {"InTheAir", true, true, false, false},
    {"Running", true, false, false, true},
    {"SecondSlideDuringSlide", true, false, true, true},
};
INSTANTIATE_TEST_SUITE_P(Movement, SlideRule, ::testing::ValuesIn(kSlides),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(MovementJump, JumpWhileSlidingDoesNothing) {
    MovementWorld w(true);
    w.Launch();
    w.Stick(0.0f, 1.0f);
    w.World().RunFrames(3);
    w.move->SlidePlayer();
    ASSERT_TRUE(w.move->Sliding);
    const float vy = w.move->playerMouvement.y;
    w.Script().Tap(sk::Key::Space);
    w.World().RunFrames(1);
    // A jump would set the speed to about saut; staying at or below the earlier value shows that
    // the press was dropped.
    EXPECT_LE(w.move->playerMouvement.y, vy);
    EXPECT_EQ(w.Jumps(), 0);
    EXPECT_TRUE(w.capsule->isGrounded());
}

TEST(MovementSlide, FirstPersonEyeDropsForTheSlideAndComesBack) {
    MovementWorld w(true);
    w.Launch();
    sk::GameObject* eye = w.World().CreateObject("Eye", &w.hero->transform);
    eye->transform.localPosition = glm::vec3(0.0f, 3.7f, 0.0f);
    w.move->CameraFPS.Reset(eye);
    w.Stick(0.0f, 1.0f);
    w.World().RunFrames(3);   // running in third person: run is on
    w.move->FPS = true;
    const glm::vec3 before = eye->transform.position();
    w.move->SlidePlayer();
    ASSERT_TRUE(w.move->Sliding);
    // No frame runs between the two readings, so the whole difference is the offset that
    // SlidePlayer() itself adds to the eye.
    EXPECT_NEAR(glm::distance(eye->transform.position(), before + w.move->PositionCameraFPS), 0.0f, 1e-4f);
    // Back in a chase view before the slide ends: the eye still takes its offset back.
    w.move->FPS = false;
    const glm::vec3 during = eye->transform.position();
    w.World().RunFor(w.move->glisser + 0.1);
    const glm::vec3 moved = eye->transform.position() - during;
    // The stick is still held and the eye is a child of the character, so x and z move with the
    // run. On the flat floor the height changes by the returned offset alone.
    EXPECT_NEAR(moved.y, -w.move->PositionCameraFPS.y, 1e-3f);
}

class CharacterTuning : public ::testing::TestWithParam<const char*> {};

// Both characters must clear what the courses put in their way: a jump that rises well above a
// crate, a double jump higher still, a slide that fits under a bar at knee height.
TEST_P(CharacterTuning, JumpsAndSlidesFitTheCourses) {
    MovementWorld w(true, GetParam());
    w.Launch();
    // With no downward pull the speed would not turn negative, and the two climbs below would end
    // on their time limit instead of at the top.
    ASSERT_LT(w.move->Gravite, 0.0f);
    const float ground = w.hero->transform.position().y;
    w.Script().Tap(sk::Key::Space);
    w.World().RunFrames(1);
    float apex = ground;
    // The condition also does the measuring: it records the highest point on each call and stops
    // once the vertical speed turns negative.
    w.Game().RunUntil([&] {
        apex = std::max(apex, w.hero->transform.position().y);
        return w.move->playerMouvement.y < 0.0f;
    }, 3.0);
    EXPECT_GT(apex - ground, 1.5f);
    EXPECT_LT(apex - ground, 4.0f);
    // Pressed at the top of the first jump, so the second climb starts from about apex.
    w.Script().Tap(sk::Key::Space);
    w.World().RunFrames(1);
    float apex2 = apex;
    w.Game().RunUntil([&] {
        apex2 = std::max(apex2, w.hero->transform.position().y);
        return w.move->playerMouvement.y < 0.0f;
    }, 3.0);
    EXPECT_GT(apex2, apex + 1.0f) << "the double jump climbs further";
    // A slide is refused in the air, so the landing has to come first.
    EXPECT_TRUE(w.Game().RunUntil([&] { return w.capsule->isGrounded(); }, 3.0));

    w.Stick(0.0f, 1.0f);
    w.World().RunFrames(3);
    w.move->SlidePlayer();
    ASSERT_TRUE(w.move->Sliding);
    // As a slide halves the capsule, this limits the standing height to 2.
    EXPECT_LE(w.capsule->height, 1.0f);
    EXPECT_GT(w.move->glisser, 0.3f);
    EXPECT_GT(w.move->temps_Idle, 0);
}

INSTANTIATE_TEST_SUITE_P(Movement, CharacterTuning, ::testing::Values("Personnage0", "Personnage1"));

}  // namespace
}  // namespace skarvel::test
