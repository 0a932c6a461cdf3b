// The animator graphs shipped in assets/anim: each must load, and accept what the game asks of it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/anim/AnimGraphLibrary.h"

using namespace sktest;

namespace {

// The environment variable wins over the directory compiled in, so one test binary can be run
// against another asset tree. Only an unset variable falls back.
std::string AssetsRoot() {
    const char* env = std::getenv("SKARVEL_ASSETS");
    return env ? env : SKARVEL_ASSETS_DIR;
}

// A failed read is recorded with the reader's message but does not stop the test, so the result
// can be null and a caller that dereferences it has to assert first.
std::shared_ptr<const sk::AnimGraph> Shipped(const std::string& name) {
    std::string error;
    auto g = sk::AnimGraphLibrary::ReadFile(AssetsRoot(), name, error);
    EXPECT_TRUE(g) << error;
    return g;
}

TEST(ShippedGraphs, EveryFileLoads) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AssetsRoot() + "/anim")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::string error;
        // ReadFile takes the graph's name without folder or extension, hence the stem. EXPECT
        // keeps the loop going, so one run reports every broken file.
        EXPECT_TRUE(sk::AnimGraphLibrary::ReadFile(AssetsRoot(), entry.path().stem().string(), error)) << error;
    }
    // Without this count, a folder holding no graph at all would pass.
    EXPECT_GT(files, 0);
}

// The parameters the game's components set on each graph.
struct Contract {
    const char* graph;
    std::vector<const char*> triggers;
    std::vector<const char*> bools;
};

class GraphContracts : public ::testing::TestWithParam<Contract> {};

TEST_P(GraphContracts, DeclareWhatTheGameSets) {
    auto g = Shipped(GetParam().graph);
    ASSERT_TRUE(g);
    for (const char* t : GetParam().triggers) {
        const int p = g->FindParameter(t);
        // Has to be an ASSERT: p indexes the parameters on the next line, and a negative value
        // means the name was not found.
        ASSERT_GE(p, 0) << t;
        EXPECT_EQ(g->parameters[p].type, sk::AnimParamType::Trigger) << t;
    }
    for (const char* b : GetParam().bools) {
        const int p = g->FindParameter(b);
        ASSERT_GE(p, 0) << b;
        EXPECT_EQ(g->parameters[p].type, sk::AnimParamType::Bool) << b;
    }
}

// The graph's name becomes the last part of the test's name, as in
// Assets/GraphContracts.DeclareWhatTheGameSets/HudIcon, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Assets, GraphContracts, ::testing::Values(
    Contract{"Character", {"Run", "Idle", "Jump", "Jump2", "DoubleJump", "Slide", "Chute"}, {}},
    Contract{"Depla", {"run", "idle"}, {}},
    Contract{"Animal", {"Reveil", "Attaque", "Tentative", "Coucher", "Mort", "Jump"}, {}},
    Contract{"HudIcon", {"Anim"}, {"FinLife", "FiniChrono"}},
    Contract{"Button", {"Anim"}, {}},
    Contract{"InfoPanel", {"Anim"}, {}},
    Contract{"GiantPan", {"Toucher", "Reset"}, {}}),
    [](const auto& info) { return std::string(info.param.graph); });

// Plays the character graph the way the movement controller drives it.
class CharacterGraph : public AnimWorld {
protected:
    void SetUp() override {
        auto* obj = world.CreateObject("Player");
        anim = obj->AddComponent<sk::Animator>();
        anim->SetController(Shipped("Character"));
    }
    void Run(float seconds) { world.RunFor(seconds); }
    sk::Animator* anim = nullptr;
};

// Each 0.1 s run gives the animator time to take the trigger just set. No trigger precedes the
// last 1.0 s, so the return to Run has to come from the graph itself.
TEST_F(CharacterGraph, RunJumpAndBackToRunning) {
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetTrigger("Run");
    Run(0.1);
    EXPECT_EQ(anim->currentStateName(), "Run");
    anim->SetTrigger("Jump");
    Run(0.1);
    EXPECT_EQ(anim->currentStateName(), "Jump");
    anim->SetTrigger("DoubleJump");
    Run(0.1);
    EXPECT_EQ(anim->currentStateName(), "DoubleJump");
    Run(1.0);
    EXPECT_EQ(anim->currentStateName(), "Run");
}

// The same DoubleJump trigger leads to another state when it follows Jump2: DoubleJumpStanding,
// which ends in Idle instead of Run.
TEST_F(CharacterGraph, StandingJumpsComeBackToIdle) {
    anim->SetTrigger("Jump2");
    Run(0.1);
    EXPECT_EQ(anim->currentStateName(), "Jump2");
    anim->SetTrigger("DoubleJump");
    Run(0.1);
    EXPECT_EQ(anim->currentStateName(), "DoubleJumpStanding");
    Run(1.0);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

// Both triggers must be used up by the end. A Run still pending would start the character running
// again with no input, and a pending Idle could cut short the next run.
TEST_F(CharacterGraph, StoppingDuringAJumpEndsInIdleWithNothingLeftPending) {
    anim->SetTrigger("Run");
    Run(0.1);
    anim->SetTrigger("Jump");
    Run(0.1);
    anim->SetTrigger("Idle");   // the player let go of the stick in the air
    Run(1.0);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FALSE(anim->IsTriggerSet("Idle"));
    EXPECT_FALSE(anim->IsTriggerSet("Run"));
}

// Counted from the Chute trigger, the fall is still playing after 0.1 + 4.5 = 4.6 s and is over by
// 5.2 s. The last 0.1 s gives a leftover Slide the chance to show itself.
TEST_F(CharacterGraph, FallAfterAnObstacleLastsTheRecoveryAndResumesRunning) {
    anim->SetTrigger("Run");
    Run(0.1);
    anim->SetTrigger("Chute");
    Run(0.1);
    EXPECT_EQ(anim->currentStateName(), "Chute");
    anim->SetTrigger("Slide");   // pressed during the recovery: no late slide afterwards
    Run(4.5);
    EXPECT_EQ(anim->currentStateName(), "Chute");
    Run(0.6);
    EXPECT_EQ(anim->currentStateName(), "Run");
    Run(0.1);
    EXPECT_EQ(anim->currentStateName(), "Run");
}

// Thirty frames of "idle" must leave nothing behind that delays the move: the very first "run"
// frame already has to end in Run, and repeating the trigger must not throw the state out again.
TEST(ShippedGraphs, KeyboardMoverTriggersSetEveryFrameDoNotPile) {
    sk::World world;
    world.AddSystem<sk::AnimatorSystem>();
    auto* anim = world.CreateObject("Mover")->AddComponent<sk::Animator>();
    anim->SetController(Shipped("Depla"));
    EXPECT_FALSE(anim->IsParameterControlledByCurve("idle"));
    for (int i = 0; i < 30; ++i) {   // standing: "idle" every frame
        anim->SetTrigger("idle");
        world.Step();
    }
    for (int i = 0; i < 30; ++i) {   // moving: "run" every frame
        anim->SetTrigger("run");
        world.Step();
        EXPECT_EQ(anim->currentStateName(), "Run") << "frame " << i;
    }
}

}  // namespace
