/*
 * Checks how a component's coroutines and named timed calls advance with the world's frames and
 * clock. Small sequences await a time or a frame and then bump a counter, so a test starts one on
 * a probe, moves the world on, and reads the counter. The same pattern covers time scale,
 * disabling, deactivation, cancelling and destruction, which affect sequences and timed calls
 * differently.
 */
#include <gtest/gtest.h>

#include "Probe.h"

using namespace sktest;
using sk::NextFrame;
using sk::Sequence;
using sk::WaitForSeconds;
using sk::WaitForSecondsRealtime;

namespace {

// The counter moves once, after the wait, so 0 means still waiting and 1 means resumed. The
// coroutine keeps its own copy of the pointer, but the counter itself must still exist when it
// resumes.
Sequence Mark(int* counter, float seconds) {
    co_await WaitForSeconds{seconds};
    ++*counter;
}

Sequence MarkRealtime(int* counter, float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    ++*counter;
}

// The counter equals the number of frames waited so far and stops at n.
Sequence Frames(int* counter, int n) {
    for (int i = 0; i < n; ++i) {
        co_await NextFrame{};
        ++*counter;
    }
}

// Member order matters: the initialiser of probe uses both log and world, so they must be declared
// before it.
struct Fixture {
    Log log;   // outlives the world
    sk::World world;
    Probe* probe = MakeProbe(world, "A", &log);
};

}  // namespace

struct WaitCase {
    const char* name;
    float wait;
    int framesBefore;   // frames after which it has not resumed yet
};

class ScaledWait : public ::testing::TestWithParam<WaitCase> {};

// A wait of t seconds resumes on the first frame after t has passed, counting from the end of the
// frame that started it.
TEST_P(ScaledWait, ResumesOnTheFirstFrameAfterItsTime) {
    Fixture f;
    int done = 0;
    f.probe->StartCoroutine(Mark(&done, GetParam().wait));
    // With 0 frames this still checks something: starting the coroutine must not run past its
    // wait.
    f.world.RunFrames(GetParam().framesBefore);
    EXPECT_EQ(done, 0);
    f.world.Step();
    EXPECT_EQ(done, 1);
}

// The numbers rest on 60 frames per second: 3 seconds are 180 frames, so 179 pass without effect
// and the 180th resumes; half a second is 30, so 29 pass. Waits of zero and of one frame both
// resume on the first Step().
INSTANTIATE_TEST_SUITE_P(Sequences, ScaledWait,
                         ::testing::Values(WaitCase{"zeroWaitsOneFrame", 0.0f, 0}, WaitCase{"oneFrame", 1.0f / 60, 0},
                                           WaitCase{"threeSeconds", 3.0f, 179}, WaitCase{"halfSecond", 0.5f, 29}),
                         [](auto& i) { return i.param.name; });

TEST(Sequences, TimeScaleZeroStopsScaledWaitsAndCallsButNotFrameOrRealtimeWaits) {
    Fixture f;
    int scaled = 0, realtime = 0, frames = 0;
    f.probe->StartCoroutine(Mark(&scaled, 0.5f));
    f.probe->StartCoroutine(MarkRealtime(&realtime, 0.5f));
    f.probe->StartCoroutine(Frames(&frames, 10));
    f.probe->Invoke("Ping", 0.5f);
    f.world.time().SetTimeScale(0.0f);
    // Two seconds still run some 120 frames, enough for ten frame waits and the half second of
    // real time, while scaled time stands still.
    f.world.RunFor(2.0);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(f.probe->pings, 0);
    EXPECT_EQ(realtime, 1);
    EXPECT_EQ(frames, 10);
    f.world.time().SetTimeScale(1.0f);
    // None of the 0.5 seconds elapsed while time was stopped, so the whole wait has to pass now;
    // 0.6 leaves a margin.
    f.world.RunFor(0.6);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(f.probe->pings, 1);
}

TEST(Sequences, DeactivationEndsSequencesButDisablingTheComponentDoesNot) {
    Fixture f;
    int a = 0, b = 0;
    f.probe->StartCoroutine(Mark(&a, 0.1f));
    f.probe->SetEnabled(false);
    f.world.RunFor(0.2);
    EXPECT_EQ(a, 1);
    f.probe->SetEnabled(true);
    f.probe->StartCoroutine(Mark(&b, 0.1f));
    // Switching off and on again with no frame in between is enough to end the sequence, and
    // reactivation does not bring it back.
    f.probe->gameObject().SetActive(false);
    f.probe->gameObject().SetActive(true);
    f.world.RunFor(0.2);
    EXPECT_EQ(b, 0);
    // An inactive object starts nothing.
    f.probe->gameObject().SetActive(false);
    // An id of 0 means that no sequence was started.
    EXPECT_EQ(f.probe->StartCoroutine(Mark(&b, 0.0f)), 0u);
}

TEST(Sequences, StopAllCoroutinesStopsOnlyThatComponentsSequences) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    Probe* a = MakeProbe(w, "A", &log);
    // The second probe sits on the same object, so stopping by object instead of by component
    // would wrongly end b's sequence too.
    auto other = std::make_unique<Probe>();
    // Taken before the move below, which leaves the unique_ptr empty.
    Probe* b = other.get();
    a->gameObject().Attach(std::move(other), true);
    int ca = 0, cb = 0;
    a->StartCoroutine(Mark(&ca, 0.1f));
    b->StartCoroutine(Mark(&cb, 0.1f));
    a->StopAllCoroutines();
    w.RunFor(0.2);
    EXPECT_EQ(ca, 0);
    EXPECT_EQ(cb, 1);
}

TEST(Sequences, SeveralOfOneKindRunAtOnceAndTheFirstToEndWins) {
    Fixture f;
    std::string winner;
    // The captures live in the lambda object, not in the coroutine, so race must outlive the
    // sequences it starts. The parameters are taken by value and copied into each coroutine.
    auto race = [&](std::string who, float t) -> Sequence {
        co_await WaitForSeconds{t};
        // "fast" gets here at 0.5 seconds and sets the name; "slow" finds it set at 1.0 and leaves
        // it alone.
        if (winner.empty()) winner = who;
    };
    f.probe->StartCoroutine(race("slow", 1.0f));
    f.probe->StartCoroutine(race("fast", 0.5f));
    f.world.RunFor(1.5);
    EXPECT_EQ(winner, "fast");
    EXPECT_EQ(f.world.runningSequences(), 0u);
}

TEST(Sequences, AwaitingAChildSequenceResumesWhenTheChildEnds) {
    Fixture f;
    std::vector<std::string> steps;
    auto child = [&]() -> Sequence {
        steps.push_back("child-start");
        co_await WaitForSeconds{0.5f};
        steps.push_back("child-end");
    };
    auto parent = [&]() -> Sequence {
        steps.push_back("parent-start");
        co_await child();
        steps.push_back("parent-end");
    };
    f.probe->StartCoroutine(parent());
    // Starting runs the body at once up to its first wait, and that passes through the awaited
    // child, so both start marks are there before any frame.
    EXPECT_EQ(steps, (std::vector<std::string>{"parent-start", "child-start"}));
    f.world.RunFor(0.6);
    EXPECT_EQ(steps, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST(Sequences, ASequenceMayStartAnotherSequence) {
    Fixture f;
    int inner = 0;
    auto outer = [&]() -> Sequence {
        co_await NextFrame{};
        // Starts a sequence while another is being resumed, so the set of running sequences grows
        // in mid-frame.
        f.probe->StartCoroutine(Mark(&inner, 0.1f));
    };
    f.probe->StartCoroutine(outer());
    f.world.RunFor(0.3);
    EXPECT_EQ(inner, 1);
}

TEST(ScheduledCalls, InvokeRepeatingCancelAndIsInvoking) {
    Fixture f;
    f.probe->InvokeRepeating("Ping", 0.5f, 0.25f);
    EXPECT_TRUE(f.probe->IsInvoking("Ping"));
    f.world.RunFor(1.0);   // at 0.5, 0.75 and 1.0
    EXPECT_EQ(f.probe->pings, 3);
    f.probe->CancelInvoke("Ping");
    EXPECT_FALSE(f.probe->IsInvoking("Ping"));
    f.world.RunFor(1.0);
    EXPECT_EQ(f.probe->pings, 3);
}

TEST(ScheduledCalls, PeriodZeroFiresOnceNegativeDelayCountsAsZeroCancelAllStops) {
    Fixture f;
    // The negative first delay counts as zero, so the call fires on the next frame; period zero
    // means it does not repeat.
    f.probe->InvokeRepeating("Ping", -1.0f, 0.0f);
    f.world.Step();
    EXPECT_EQ(f.probe->pings, 1);
    f.world.RunFor(1.0);
    EXPECT_EQ(f.probe->pings, 1);
    f.probe->Invoke("Ping", 0.2f);
    f.probe->Invoke("Ping", 0.4f);
    // Without a name, both pending calls are dropped; otherwise pings would reach 3.
    f.probe->CancelInvoke();
    f.world.RunFor(1.0);
    EXPECT_EQ(f.probe->pings, 1);
}

TEST(ScheduledCalls, KeepRunningOnDisabledComponentsAndInactiveObjectsUntilDestroyed) {
    Fixture f;
    f.probe->InvokeRepeating("Ping", 0.1f, 0.1f);
    f.probe->SetEnabled(false);
    f.probe->gameObject().SetActive(false);
    // Calls fall at 0.1, 0.2 and 0.3 seconds. Stopping at 0.35, midway between two calls, keeps
    // the count clear of rounding.
    f.world.RunFor(0.35);
    EXPECT_EQ(f.probe->pings, 3);
    sk::Ref<Probe> ref(f.probe);
    f.world.Destroy(&f.probe->gameObject());
    // The probe is gone after this, so only the ref may be examined, not pings.
    f.world.RunFor(0.5);
    EXPECT_FALSE(ref);
}
