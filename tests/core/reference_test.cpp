#include <gtest/gtest.h>

#include "Probe.h"

using namespace sktest;

TEST(References, ReadNullOnlyAfterTheEndOfTheFrameOfDestroy) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    Probe* p = MakeProbe(w, "A", &log);
    sk::Ref<Probe> comp(p);
    sk::Ref<sk::GameObject> obj(&p->gameObject());
    w.Destroy(obj.get());
    EXPECT_TRUE(comp);   // still alive until the sweep
    EXPECT_TRUE(obj);
    EXPECT_EQ(w.Find("A"), nullptr);   // but no longer found
    w.Step();
    EXPECT_FALSE(comp);
    EXPECT_FALSE(obj);
    EXPECT_EQ(comp.get(), nullptr);
}

struct DelayCase {
    const char* name;
    float delay;
    double aliveAt, goneAt;
};

class DelayedDestroy : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedDestroy, HappensAfterItsScaledDelay) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    Probe* p = MakeProbe(w, "A", &log);
    sk::Ref<sk::GameObject> obj(&p->gameObject());
    w.Destroy(obj.get(), GetParam().delay);
    w.RunFor(GetParam().aliveAt);
    EXPECT_TRUE(obj);
    w.RunFor(GetParam().goneAt - GetParam().aliveAt);
    EXPECT_FALSE(obj);
}

INSTANTIATE_TEST_SUITE_P(References, DelayedDestroy,
                         ::testing::Values(DelayCase{"oneSecond", 1.0f, 0.95, 1.02}, DelayCase{"zero", 0.0f, 0.0, 0.02},
                                           DelayCase{"twoAndAHalf", 2.5f, 2.45, 2.52}),
                         [](auto& i) { return i.param.name; });

TEST(References, DelayedDestroyWaitsWhileTimeIsStopped) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    sk::Ref<sk::GameObject> obj(&MakeProbe(w, "A", &log)->gameObject());
    w.Destroy(obj.get(), 0.5f);
    w.time().SetTimeScale(0.0f);
    w.RunFor(2.0);
    EXPECT_TRUE(obj);
    w.time().SetTimeScale(1.0f);
    w.RunFor(0.6);
    EXPECT_FALSE(obj);
}

TEST(References, LookupsFindActiveObjectsByNameTagAndType) {
    Log log;   // outlives the world, whose clean quit still writes to it
    sk::World w;
    Probe* a = MakeProbe(w, "A", &log);
    Probe* b = MakeProbe(w, "B", &log, &a->transform());
    b->gameObject().tag = "Player";
    EXPECT_EQ(w.Find("B"), &b->gameObject());
    EXPECT_EQ(w.Find("A/B"), &b->gameObject());
    EXPECT_EQ(w.FindWithTag("Player"), &b->gameObject());
    EXPECT_EQ(w.FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), a);
    EXPECT_EQ(b->GetComponentInParent<Probe>(), b);
    EXPECT_EQ(a->transform().Find("B"), &b->transform());
    b->gameObject().SetActive(false);
    EXPECT_EQ(w.Find("B"), nullptr);
    EXPECT_EQ(w.FindWithTag("Player"), nullptr);
    EXPECT_EQ(a->transform().Find("B"), &b->transform());   // children are found even when inactive
    EXPECT_EQ(a->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(a->GetComponentsInChildren<Probe>(true).size(), 2u);
}

TEST(Transforms, WorldAndLocalValuesThroughParents) {
    sk::World w;
    sk::GameObject* p = w.CreateObject("P");
    sk::GameObject* c = w.CreateObject("C", &p->transform);
    p->transform.localPosition = {10, 0, 0};
    p->transform.SetEulerAngles({0, 90, 0});
    c->transform.localPosition = {0, 0, 1};
    // Turning 90 degrees about y turns forward (+z) into right (+x).
    EXPECT_NEAR(c->transform.position().x, 11.0f, 1e-5);
    EXPECT_NEAR(c->transform.position().z, 0.0f, 1e-5);
    EXPECT_NEAR(p->transform.forward().x, 1.0f, 1e-5);
    c->transform.SetParent(nullptr);   // keeps its world pose
    EXPECT_NEAR(c->transform.localPosition.x, 11.0f, 1e-5);
    EXPECT_NEAR(c->transform.eulerAngles().y, 90.0f, 1e-3);
}
