/*
 * Checks when an animator changes state and how its parameters behave. Most rules are written as
 * scripts for the Transitions fixture, which acts on the animator, runs one frame of 1/8 s and
 * compares the state, over and over. The remaining tests cover restarts, unknown names, Play,
 * disabling, paused time and curves directly. The frame counts rest on one rule: a step first
 * advances the playing state and then tests transitions, so a newly entered state ends that frame
 * at time 0.
 */
#include <functional>
#include <vector>

#include "AnimFixture.h"

using namespace sktest;

namespace {

// Idle and Run loop; Jump plays once and returns; Fall follows the Grounded bool; any state can
// be knocked into Hit (which may restart itself); Run offers Chute once per cycle at half way.
const char* kCharacter = R"({
  "parameters": [
    {"name": "Run", "type": "trigger"}, {"name": "Jump", "type": "trigger"},
    {"name": "Hit", "type": "trigger"}, {"name": "Chute", "type": "trigger"},
    {"name": "Grounded", "type": "bool", "default": true},
    {"name": "Speed", "type": "float"}, {"name": "Lane", "type": "int"}
  ],
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Run", "length": 0.5, "loop": true},
    {"name": "Jump", "length": 0.5},
    {"name": "Fall", "length": 1, "loop": true},
    {"name": "Hit", "length": 1},
    {"name": "Chute", "length": 1},
    {"name": "Walk", "length": 1, "loop": true}
  ],
  "transitions": [
    {"from": "Idle", "to": "Run", "conditions": ["Run"]},
    {"from": "Idle", "to": "Jump", "conditions": ["Jump"]},
    {"from": "Jump", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Fall", "conditions": ["!Grounded"]},
    {"from": "Fall", "to": "Idle", "conditions": ["Grounded"]},
    {"from": "Any", "to": "Hit", "conditions": ["Hit"], "canTransitionToSelf": true},
    {"from": "Hit", "to": "Idle", "exitTime": 1},
    {"from": "Run", "to": "Chute", "conditions": ["Chute"], "exitTime": 0.5},
    {"from": "Idle", "to": "Walk", "conditions": [{"param": "Speed", "op": "greater", "value": 0.5},
                                                  {"param": "Lane", "op": "equals", "value": 2}]}
  ]
})";

// One frame of a script: what the game does before the frame, and the state after it.
struct Frame {
    // Called just before the frame runs, so whatever it sets can already act in that frame.
    std::function<void(sk::Animator&)> before;
    const char* state;
};
// Captures the pointer and not a copy of the text, so pass string literals, which live as long as
// the program.
auto Trigger(const char* n) { return [n](sk::Animator& a) { a.SetTrigger(n); }; }
// An empty std::function would throw when called, and the runner calls the action in each frame
// without checking it, so a frame without input needs this.
auto Nothing() { return [](sk::Animator&) {}; }

struct TransitionCase {
    const char* name;
    std::vector<Frame> frames;
};

// AnimWorld already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Transitions : public AnimWorld, public ::testing::WithParamInterface<TransitionCase> {};

// In the exit time case Jump is entered at 0 in frame 1, then gains 0.125 / 0.5 = 0.25 a frame and
// reaches 1 in frame 5, which ends in Idle. In the loop case Run stands at 0.75 when Chute is set
// in frame 4, having passed 0.5 already, and reaches 1.5 in frame 7.
TEST_P(Transitions, FollowTheScript) {
    sk::Animator* a = Animate(kCharacter);
    for (size_t i = 0; i < GetParam().frames.size(); ++i) {
        GetParam().frames[i].before(*a);
        Frames(1);
        EXPECT_EQ(a->currentStateName(), GetParam().frames[i].state) << "after frame " << i + 1;
    }
}

// Kept out of the macro: the lambdas' commas would split its arguments.
const std::vector<TransitionCase> kTransitionCases = {
    // Set in the frame, fired in the same frame's animation step, and only once.
    TransitionCase{"TriggerFiresOnceThenIsConsumed",
                   {{Trigger("Jump"), "Jump"}, {Nothing(), "Jump"}, {Nothing(), "Jump"}, {Nothing(), "Jump"},
                    {Nothing(), "Idle"}, {Nothing(), "Idle"}}},
    // Run is set while Jump plays: nothing from Jump tests it, so it waits for Idle.
    TransitionCase{"TriggerWaitsForATransitionThatTestsIt",
                   {{Trigger("Jump"), "Jump"}, {Trigger("Run"), "Jump"}, {Nothing(), "Jump"}, {Nothing(), "Jump"},
                    {Nothing(), "Idle"}, {Nothing(), "Run"}}},
    TransitionCase{"ResetTriggerClearsIt",
                   {{[](sk::Animator& a) { a.SetTrigger("Run"); a.ResetTrigger("Run"); }, "Idle"}, {Nothing(), "Idle"}}},
    TransitionCase{"BoolKeepsItsValue",
                   {{[](sk::Animator& a) { a.SetBool("Grounded", false); }, "Fall"}, {Nothing(), "Fall"},
                    {Nothing(), "Fall"}, {[](sk::Animator& a) { a.SetBool("Grounded", true); }, "Idle"},
                    {Nothing(), "Idle"}}},
    // Exit time 1 of a 0.5 s state: four frames of 1/8 s.
    TransitionCase{"ExitTimeWaitsForTheEndOfTheState",
                   {{Trigger("Jump"), "Jump"}, {Nothing(), "Jump"}, {Nothing(), "Jump"}, {Nothing(), "Jump"},
                    {Nothing(), "Idle"}}},
    // A frame is a quarter of Run's cycle. Chute, set after the first half-way point, waits for
    // the next one, at normalised time 1.5.
    TransitionCase{"ExitTimeInALoopIsOfferedOncePerCycle",
                   {{Trigger("Run"), "Run"}, {Nothing(), "Run"}, {Nothing(), "Run"}, {Trigger("Chute"), "Run"},
                    {Nothing(), "Run"}, {Nothing(), "Run"}, {Nothing(), "Chute"}}},
    TransitionCase{"AnyStateInterruptsEveryState",
                   {{[](sk::Animator& a) { a.SetBool("Grounded", false); }, "Fall"}, {Trigger("Hit"), "Hit"},
                    {Nothing(), "Hit"}}},
    TransitionCase{"EveryConditionMustHold",
                   {{[](sk::Animator& a) { a.SetFloat("Speed", 1.0f); }, "Idle"},
                    {[](sk::Animator& a) { a.SetInteger("Lane", 1); }, "Idle"},
                    {[](sk::Animator& a) { a.SetInteger("Lane", 2); }, "Walk"}}}};

INSTANTIATE_TEST_SUITE_P(Animator, Transitions, ::testing::ValuesIn(kTransitionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first frame enters Hit at 0 and the next two bring it to 0.25. Without a restart the fourth
// would give 0.375, so the 0 proves that the state was entered again, and the trigger is used up
// as in any other transition.
TEST_F(AnimWorld, AnyStateTransitionToItselfRestartsTheState) {
    sk::Animator* a = Animate(kCharacter);
    a->SetTrigger("Hit");
    Frames(3);
    ASSERT_EQ(a->currentStateName(), "Hit");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
    a->SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Hit");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
    EXPECT_FALSE(a->IsTriggerSet("Hit"));
}

// Calls that do not fit a parameter's name or type report false. The frame afterwards shows that
// they had no hidden effect: had SetBool armed the Run trigger, Idle would have gone to Run.
TEST_F(AnimWorld, UnknownParametersAndStatesChangeNothing) {
    sk::Animator* a = Animate(kCharacter);
    EXPECT_FALSE(a->SetTrigger("Fly"));
    EXPECT_FALSE(a->SetBool("Run", true));   // a trigger, not a bool
    EXPECT_FALSE(a->GetBool("Fly"));
    EXPECT_FALSE(a->Play("Swim"));
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

// Play changes the state without waiting for a frame. From 0.5, each frame adds 0.25 of the 0.5 s
// Jump: 0.75, then 1, where the exit time leads back to Idle.
TEST_F(AnimWorld, PlayJumpsToAStateAtOnceAndTimeRunsFromThere) {
    sk::Animator* a = Animate(kCharacter);
    ASSERT_TRUE(a->Play("Jump", 0.5f));
    EXPECT_EQ(a->currentStateName(), "Jump");
    Frames(1);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.75f);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

// Jump stands at 0.25 when the animator is disabled, and ten frames would have been enough to
// finish it. A trigger set meanwhile is kept, and it fires in the first frame after enabling.
TEST_F(AnimWorld, DisabledAnimatorStandsStillAndResumesWhereItWas) {
    sk::Animator* a = Animate(kCharacter);
    a->SetTrigger("Jump");
    Frames(2);
    const float t = a->normalizedTime();
    a->SetEnabled(false);
    a->SetTrigger("Hit");
    Frames(10);
    EXPECT_EQ(a->currentStateName(), "Jump");
    EXPECT_FLOAT_EQ(a->normalizedTime(), t);
    a->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Hit");
}

// With a time scale of 0, scaled time gains nothing, while two frames of wall time move the 1 s
// Idle state to 0.25.
TEST_F(AnimWorld, PausedTimeFreezesAnimatorsUnlessTheyPlayOnWallTime) {
    sk::Animator* scaled = Animate(kCharacter, "Scaled");
    sk::Animator* wall = Animate(kCharacter, "Wall");
    wall->unscaledTime = true;
    world.time().SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(wall->normalizedTime(), 0.25f);
}

// The curve rises from 0 to 1 over the state, so the parameter equals the normalised time: two
// frames of 1/8 s give 0.25 without any SetFloat call.
TEST_F(AnimWorld, CurveParameterFollowsThePlayingStatesCurve) {
    sk::Animator* a = Animate(R"({
      "parameters": [{"name": "idle", "type": "float", "curve": true}, {"name": "run", "type": "trigger"}],
      "states": [{"name": "Idle", "length": 1, "loop": true, "curves": {"idle": [[0, 0], [1, 1]]}},
                 {"name": "Run", "length": 1, "loop": true}],
      "transitions": [{"from": "Idle", "to": "Run", "conditions": ["run"]}]
    })");
    EXPECT_TRUE(a->IsParameterControlledByCurve("idle"));
    EXPECT_FALSE(a->IsParameterControlledByCurve("run"));
    Frames(2);
    EXPECT_FLOAT_EQ(a->GetFloat("idle"), 0.25f);
}

}  // namespace
