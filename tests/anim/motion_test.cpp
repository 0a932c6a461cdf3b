/*
 * Checks what animation does to transforms: root motion moves the object itself, and channels pose
 * its parts relative to their rest pose. Tests build an object with Animate, step it in frames of
 * 1/8 s and compare the result with values worked out by hand. Within a frame Update runs first,
 * then the animation step, then LateUpdate, an order that the Watcher component confirms. Objects
 * and rest positions must be in place before the first frame is run.
 */
#include "AnimFixture.h"
#include "engine/core/Transform.h"

using namespace sktest;

namespace {

// Walk loops forward at 2 units/s; Lunge plays once, 0.5 s at 4 units/s; both swing the "Body" part.
const char* kMover = R"({
  "parameters": [{"name": "Lunge", "type": "trigger"}],
  "states": [
    {"name": "Walk", "length": 1, "loop": true, "rootMotion": [0, 0, 2],
     "channels": [{"part": "Body", "offset": [[0, [0, 0, 0]], [0.5, [0, 1, 0]], [1, [0, 0, 0]]],
                   "rotation": [[0, [0, 0, 0]], [1, [0, 360, 0]]]}]},
    {"name": "Lunge", "length": 0.5, "rootMotion": [0, 0, 4],
     "channels": [{"part": "Body", "scale": [2, 2, 2]}, {"part": "Head/Jaw", "offset": [0, -0.2, 0]}]}
  ],
  "transitions": [{"from": "Walk", "to": "Lunge", "conditions": ["Lunge"]}]
})";

// Each axis is compared separately, so a failure shows which one is off. The tolerance absorbs the
// rounding of rotations and their conversion to Euler angles.
void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class RootMotion : public AnimWorld {};

// Eight frames are 1 s, and Walk covers 2 units/s along its local forward, so the object goes from
// x = 1 to x = 3 with z unchanged.
TEST_F(RootMotion, MovesTheTransformByDisplacementTimesTimeInLocalAxes) {
    sk::Animator* a = Animate(kMover);
    a->applyRootMotion = true;
    a->transform().SetPosition({1, 0, 0});
    a->transform().SetEulerAngles({0, 90, 0});   // local forward is world +x
    Frames(8);
    ExpectNear(a->transform().position(), {1 + 2.0f * 1.0f, 0, 0});
}

// The child has no rotation of its own; the parent's -90 degrees turns its forward to world -x.
// Four frames are 0.5 s, hence 1 unit.
TEST_F(RootMotion, FollowsTheParentsRotationToo) {
    sk::Animator* a = Animate(kMover);
    a->applyRootMotion = true;
    sk::GameObject* parent = world.CreateObject("Parent");
    parent->transform.SetEulerAngles({0, -90, 0});
    a->transform().SetParent(&parent->transform, false);
    Frames(4);
    ExpectNear(a->transform().position(), {-1, 0, 0});
}

// The flag is left at its default, so this also fixes that root motion is off unless asked for.
TEST_F(RootMotion, IsIgnoredWhenSwitchedOff) {
    sk::Animator* a = Animate(kMover);
    Frames(8);
    ExpectNear(a->transform().position(), {0, 0, 0});
}

TEST_F(RootMotion, StateThatDoesNotLoopStopsMovingAtItsEnd) {
    sk::Animator* a = Animate(kMover);
    a->applyRootMotion = true;
    a->SetTrigger("Lunge");
    Frames(1);   // the walk's 1/8 s, then Lunge starts
    ExpectNear(a->transform().position(), {0, 0, 0.25f});
    // Ten frames are 1.25 s, but only the first four fall within the 0.5 s of Lunge; the other six
    // must add nothing.
    Frames(10);  // 0.5 s of lunge at 4 units/s, then it holds its end
    ExpectNear(a->transform().position(), {0, 0, 0.25f + 2.0f});
}

// The speed scales displacement and state time alike: 1 s at half speed moves 1 unit instead of 2
// and leaves the 1 s state at 0.5.
TEST_F(RootMotion, ScalesWithTheAnimatorSpeed) {
    sk::Animator* a = Animate(kMover);
    a->applyRootMotion = true;
    a->speed = 0.5f;
    Frames(8);
    ExpectNear(a->transform().position(), {0, 0, 1});
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
}

class Pose : public AnimWorld {
protected:
    // The children are created after the controller is set, so parts have to be looked up later
    // than that. Body and Jaw rest away from zero so that an offset added to the rest position can
    // be told apart from one that replaces it.
    sk::Animator* Rig() {
        sk::Animator* a = Animate(kMover);
        body = world.CreateObject("Body", &a->transform());
        body->transform.localPosition = {0, 1, 0};
        head = world.CreateObject("Head", &a->transform());
        jaw = world.CreateObject("Jaw", &head->transform);
        jaw->transform.localPosition = {0, 0, 0.3f};
        return a;
    }
    sk::GameObject* body = nullptr;
    sk::GameObject* head = nullptr;
    sk::GameObject* jaw = nullptr;
};

// PoseOf gives the bare channel value, here 0.5, while the transform holds it on top of the rest
// position: 1 + 0.5 = 1.5.
TEST_F(Pose, ChannelsInterpolateOverNormalisedTimeOnTopOfTheRestPose) {
    sk::Animator* a = Rig();
    Frames(2);   // t = 0.25: halfway up the offset ramp, a quarter turn
    ASSERT_NE(a->PoseOf("Body"), nullptr);
    ExpectNear(a->PoseOf("Body")->offset, {0, 0.5f, 0});
    ExpectNear(body->transform.localPosition, {0, 1.5f, 0});
    ExpectNear(body->transform.localEulerAngles(), {0, 90, 0});
    ExpectNear(jaw->transform.localPosition, {0, 0, 0.3f});   // Walk does not move the jaw
}

// Body has no offset channel in Lunge, but Walk moved it, so its position must return to the rest
// value 1 instead of keeping Walk's last offset. The size is asserted first because the two
// entries are then indexed.
TEST_F(Pose, EveryGraphPartIsListedAndUnanimatedOnesGoBackToRest) {
    sk::Animator* a = Rig();
    Frames(4);
    a->SetTrigger("Lunge");
    Frames(1);
    ASSERT_EQ(a->Pose().size(), 2u);
    EXPECT_EQ(a->Pose()[0].part, "Body");
    EXPECT_EQ(a->Pose()[1].part, "Head/Jaw");
    ExpectNear(body->transform.localPosition, {0, 1, 0});
    ExpectNear(body->transform.localScale, {2, 2, 2});
    ExpectNear(jaw->transform.localPosition, {0, -0.2f, 0.3f});
}

// The pose is still computed for whoever asks through PoseOf; only writing it to the transforms is
// turned off.
TEST_F(Pose, IsOnlyComputedWhenApplyPoseIsOff) {
    sk::Animator* a = Rig();
    a->applyPose = false;
    Frames(2);
    ExpectNear(a->PoseOf("Body")->offset, {0, 0.5f, 0});
    ExpectNear(body->transform.localPosition, {0, 1, 0});
}

}  // namespace

namespace {

// A badge pulses itself ("."); its child glows. Nothing animates the badge's position.
const char* kBadge = R"({
  "states": [{"name": "Pulse", "length": 1, "loop": true,
              "channels": [{"part": ".", "scale": [[0, [1, 1, 1]], [0.5, [2, 2, 2]], [1, [1, 1, 1]]]},
                           {"part": "Glow", "rotation": [[0, [0, 0, 0]], [1, [0, 0, 360]]]}]}]
})";

// No state of this graph has an offset channel, so positions belong to other code and are not
// reset to rest. The rotation goes on regardless: three frames are t = 0.375, and 0.375 of 360 is
// 135 degrees.
TEST_F(Pose, DotAnimatesTheObjectItselfAndLeavesWhatNoChannelMoves) {
    sk::Animator* a = Animate(kBadge);
    sk::GameObject* glow = world.CreateObject("Glow", &a->transform());
    glow->transform.localPosition = {0, 3, 0};
    Frames(2);   // t = 0.25
    ExpectNear(a->transform().localScale, {1.5f, 1.5f, 1.5f});
    // Code (a tween) moves the badge and its glow meanwhile: the pose does not pull them back.
    a->transform().localPosition = {10, 20, 0};
    glow->transform.localPosition = {0, 4, 0};
    Frames(1);
    ExpectNear(a->transform().localPosition, {10, 20, 0});
    ExpectNear(glow->transform.localPosition, {0, 4, 0});
    ExpectNear(glow->transform.localEulerAngles(), {0, 0, 135});
}

TEST_F(Pose, SwitchingGraphsPutsThePartsBackAtRest) {
    sk::Animator* a = Animate(kBadge);
    Frames(2);
    // No frame runs after this call, so the scale of 1.5 must be undone by the switch itself. The
    // new graph names no parts, which leaves the pose empty.
    a->SetController(Graph(R"({"states": [{"name": "Still"}]})"));
    ExpectNear(a->transform().localScale, {1, 1, 1});
    EXPECT_TRUE(a->Pose().empty());
}

}  // namespace

#include "engine/physics/CharacterController.h"

namespace {

// Each block of four frames is 0.5 s, or 1 unit, with and without the capsule. The position goes
// on from 1 to 2 when the capsule is disabled, so no motion is lost or applied twice.
TEST_F(RootMotion, GoesThroughTheCharacterCapsuleWhenTheObjectHasOne) {
    sk::Animator* a = Animate(kMover);
    a->applyRootMotion = true;
    auto* capsule = a->gameObject().AddComponent<sk::CharacterController>();
    a->transform().SetEulerAngles({0, 90, 0});
    Frames(4);
    ExpectNear(a->transform().position(), {1, 0, 0});
    capsule->SetEnabled(false);   // a switched-off capsule moves nothing: the transform takes it
    Frames(4);
    ExpectNear(a->transform().position(), {2, 0, 0});
}

}  // namespace

namespace {

// The frame that takes the trigger starts the fade at 0, so the part has not moved although the
// state is already High. Each further frame adds 0.125 / 0.25 = half: offset 1 and 45 degrees,
// then the full 2.
TEST_F(Pose, TransitionWithADurationFadesThePoseWhileTheStateSwitchesAtOnce) {
    sk::Animator* a = Animate(R"({
      "parameters": [{"name": "Up", "type": "trigger"}],
      "states": [{"name": "Low", "loop": true, "channels": [{"part": "P", "offset": [0, 0, 0], "rotation": [0, 0, 0]}]},
                 {"name": "High", "loop": true, "channels": [{"part": "P", "offset": [0, 2, 0], "rotation": [0, 90, 0]}]}],
      "transitions": [{"from": "Low", "to": "High", "conditions": ["Up"], "duration": 0.25}]
    })");
    sk::GameObject* part = world.CreateObject("P", &a->transform());
    a->SetTrigger("Up");
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "High");
    EXPECT_TRUE(a->machine().isBlending());
    ExpectNear(part->transform.localPosition, {0, 0, 0});
    Frames(1);   // half of the fade
    ExpectNear(part->transform.localPosition, {0, 1, 0});
    ExpectNear(part->transform.localEulerAngles(), {0, 45, 0});
    Frames(1);
    EXPECT_FALSE(a->machine().isBlending());
    ExpectNear(part->transform.localPosition, {0, 2, 0});
    a->Play("Low");   // a jump cuts at once
    Frames(1);
    ExpectNear(part->transform.localPosition, {0, 0, 0});
}

}  // namespace

namespace {

// Records where its object is in Update and in LateUpdate, and which state plays then.
class Watcher : public sk::Component {
public:
    // Has to be set before the first frame, as both callbacks use it without a check.
    sk::Animator* anim = nullptr;
    float updateZ = 0, lateZ = 0;
    std::string updateState, lateState;
    void Update() override {
        updateZ = transform().position().z;
        updateState = anim->currentStateName();
        // Set after the position and state are recorded, so updateState shows what was playing
        // before the trigger.
        if (fire) anim->SetTrigger("Lunge");
    }
    void LateUpdate() override {
        lateZ = transform().position().z;
        lateState = anim->currentStateName();
    }
    bool fire = false;
};

TEST_F(RootMotion, IsAppliedAfterUpdateAndBeforeLateUpdate) {
    sk::Animator* a = Animate(kMover);
    a->applyRootMotion = true;
    auto* w = a->gameObject().AddComponent<Watcher>();
    w->anim = a;
    Frames(1);
    w->fire = true;   // a trigger set in Update is taken by the same frame's animation step
    Frames(1);
    EXPECT_NEAR(w->updateZ, 0.25f, 1e-5f);
    EXPECT_NEAR(w->lateZ, 0.5f, 1e-5f);
    EXPECT_EQ(w->updateState, "Walk");
    EXPECT_EQ(w->lateState, "Lunge");
}

}  // namespace
