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
