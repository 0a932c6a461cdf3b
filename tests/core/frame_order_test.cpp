#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"

using namespace sktest;

namespace {
// Lines of the log for one probe, in order.
Log Only(const Log& log, const std::string& who) {
    Log out;
    for (auto& l : log)
        if (l.rfind(who + ".", 0) == 0) out.push_back(l.substr(who.size() + 1));
    return out;
}
}  // namespace

TEST(FrameOrder, HandlersRunInTheDocumentedOrder) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    MakeProbe(w, "A", &log);
    // Awake and OnEnable run at creation; Start waits for the first frame.
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable"}));
    log.clear();
    // 0.02 s fixed step, 1/60 s frames: the first frame runs no fixed step, the second runs one.
    w.Step();
    EXPECT_EQ(log, (Log{"A.Start", "A.Update", "A.LateUpdate"}));
    log.clear();
    w.Step();
    EXPECT_EQ(log, (Log{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

namespace {
// Overrides only Update; its subclass overrides nothing and so updates the same way.
struct Counter : sk::Component {
    int updates = 0;
    void Update() override { ++updates; }
};
struct QuietCounter : Counter {};
}  // namespace

// A component that keeps the do-nothing default of a handler is passed by from its first call
// on, and that never stops the handlers of others (or of its own other handlers) from running.
TEST(FrameOrder, DefaultHandlersArePassedByAndOverridesStillRun) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    sk::GameObject* o = w.CreateObject("O");
    auto* plain = o->AddComponent<sk::Component>();
    auto* counter = o->AddComponent<Counter>();
    auto* derived = o->AddComponent<QuietCounter>();
    MakeProbe(w, "A", &log);
    w.RunFrames(6);   // 5 fixed steps
    EXPECT_EQ(counter->updates, 6);
    EXPECT_EQ(derived->updates, 6);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.Update"), 6);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.LateUpdate"), 6);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.FixedUpdate"), 5);
    for (auto h : {sk::Component::kIdleUpdate, sk::Component::kIdleLateUpdate, sk::Component::kIdleFixedUpdate})
        EXPECT_TRUE(plain->Idle(h));
    EXPECT_FALSE(counter->Idle(sk::Component::kIdleUpdate));
    EXPECT_FALSE(derived->Idle(sk::Component::kIdleUpdate));
    EXPECT_TRUE(derived->Idle(sk::Component::kIdleLateUpdate));
    // A component added later is not taken for idle because an earlier one of its type was.
    auto* late = o->AddComponent<Counter>();
    w.RunFrames(2);
    EXPECT_EQ(late->updates, 2);
    EXPECT_EQ(counter->updates, 8);
}

TEST(FrameOrder, ObjectCreatedDuringUpdateStartsThisFrameAndUpdatesNextFrame) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    Probe* a = MakeProbe(w, "A", &log);
    bool spawned = false;
    a->onUpdate = [&](Probe&) {
        if (!spawned) {
            spawned = true;
            MakeProbe(w, "B", &log);
        }
    };
    w.Step();
    EXPECT_EQ(Only(log, "B"), (Log{"Awake", "OnEnable", "Start"}));
    log.clear();
    w.Step();
    EXPECT_EQ(Only(log, "B"), (Log{"FixedUpdate", "Update", "LateUpdate"}));
}

TEST(FrameOrder, ObjectDestroyedDuringFixedUpdateLivesUntilTheEndOfTheFrame) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    Probe* a = MakeProbe(w, "A", &log);
    Probe* b = MakeProbe(w, "B", &log);
    sk::Ref<Probe> bref(b);
    a->onFixedUpdate = [&](Probe&) { w.Destroy(&bref->gameObject()); };
    w.RunFrames(1);
    log.clear();
    w.Step();   // runs one fixed step
    EXPECT_EQ(Only(log, "B"), (Log{"FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_FALSE(bref);
}

TEST(FrameOrder, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    MakeProbe(w, "A", &log);
    w.RunFor(1.0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.FixedUpdate"), 50);
    log.clear();
    w.time().SetTimeScale(0.0f);
    w.RunFor(1.0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.FixedUpdate"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.Update"), 60);
    EXPECT_EQ(w.time().deltaTime, 0.0f);
}

TEST(FrameOrder, InactiveObjectWakesAtFirstActivationAndStartWaitsForEnable) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    sk::GameObject* o = w.CreateObject("A");
    o->SetActive(false);
    auto p = std::make_unique<Probe>();
    p->log = &log;
    p->tagName = "A";
    Probe* probe = p.get();
    o->Attach(std::move(p), true);
    probe->SetEnabled(false);
    w.Step();
    EXPECT_TRUE(log.empty());
    o->SetActive(true);   // Awake even though the component is disabled
    EXPECT_EQ(log, (Log{"A.Awake"}));
    w.Step();
    EXPECT_EQ(log, (Log{"A.Awake"}));
    probe->SetEnabled(true);
    w.Step();
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST(FrameOrder, DeactivatingAParentDisablesChildrenAndDestroyTakesTheSubtree) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    Probe* parent = MakeProbe(w, "P", &log);
    Probe* child = MakeProbe(w, "C", &log, &parent->transform());
    sk::Ref<Probe> childRef(child);
    log.clear();
    parent->gameObject().SetActive(false);
    EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());
    log.clear();
    w.Destroy(&parent->gameObject());
    w.Step();
    EXPECT_EQ(log, (Log{"P.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(childRef);
}
