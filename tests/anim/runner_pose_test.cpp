// The runners' bodies as the Character graph moves them: every state bends the limbs away from the
// idle pose, and both shipped runners have every part the graph drives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "AnimFixture.h"
#include "engine/anim/AnimGraphLibrary.h"

using namespace sktest;

namespace {

// The environment variable takes precedence over the path built into the test, so the same binary
// can run against another assets folder.
std::string AssetsRoot() {
    const char* env = std::getenv("SKARVEL_ASSETS");
    return env ? env : SKARVEL_ASSETS_DIR;
}

// Uses EXPECT because gtest's ASSERT macros only work in functions returning void. A failed read
// therefore still returns, and callers assert the pointer themselves.
std::shared_ptr<const sk::AnimGraph> CharacterGraph() {
    std::string error;
    auto g = sk::AnimGraphLibrary::ReadFile(AssetsRoot(), "Character", error);
    EXPECT_TRUE(g) << error;
    return g;
}

// Walks the template tree depth first. The set drops repeated names, so the test can tell that a
// part exists but not how often.
void CollectNames(const nlohmann::json& o, std::set<std::string>& out) {
    if (o.contains("name")) out.insert(o["name"].get<std::string>());
    if (o.contains("children"))
        for (const auto& c : o["children"]) CollectNames(c, out);
}

class ShippedRunner : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedRunner, HasEveryPartTheGraphMoves) {
    std::ifstream in(AssetsRoot() + "/templates/" + GetParam() + ".json");
    ASSERT_TRUE(in) << GetParam();
    std::set<std::string> names;
    CollectNames(nlohmann::json::parse(in), names);
    auto g = CharacterGraph();
    ASSERT_TRUE(g);
    for (const std::string& part : g->parts) EXPECT_TRUE(names.count(part)) << GetParam() << " lacks " << part;
    // Named outright, so these joints are required even if the graph's own list does not hold
    // them.
    for (const char* joint : {"ForearmL", "ForearmR", "ShinL", "ShinR", "HandL", "ShoeL"})
        EXPECT_TRUE(names.count(joint)) << GetParam() << " lacks " << joint;
}

INSTANTIATE_TEST_SUITE_P(Templates, ShippedRunner, ::testing::Values("Personnage0", "Personnage1"));

const char* const kLimbs[] = {"ArmL", "ArmR", "ForearmL", "ForearmR", "LegL", "LegR", "ShinL", "ShinR"};

// A rig with the graph's own parts (named as in the shipped runners), driven by triggers.
class RunnerPose : public AnimWorld {
protected:
    // A fatal failure here keeps gtest from running the test body, which would otherwise use null
    // runner and anim pointers.
    void SetUp() override {
        auto g = CharacterGraph();
        ASSERT_TRUE(g);
        runner = world.CreateObject("Player");
        for (const std::string& part : g->parts) world.CreateObject(part, &runner->transform);
        anim = runner->AddComponent<sk::Animator>();
        anim->SetController(g);
    }
    // Degrees each limb is turned away from the same limb in `other`.
    std::vector<float> Differences(const std::vector<glm::quat>& other) const {
        std::vector<float> out;
        const std::vector<glm::quat> mine = Pose();
        // The inverse product is the turn from the other pose to this one: 10 degrees against 40
        // about the same axis gives 30. Normalising removes rounding drift, since the angle is
        // only meaningful for a unit quaternion.
        for (size_t i = 0; i < mine.size(); ++i)
            out.push_back(glm::degrees(glm::angle(glm::normalize(glm::inverse(other[i]) * mine[i]))));
        return out;
    }
    // Results follow the order of kLimbs, which lets Differences compare by index. Each limb has
    // to be among the graph's parts: the rig has no other children, and the result of Find is used
    // unchecked.
    std::vector<glm::quat> Pose() const {
        std::vector<glm::quat> out;
        for (const char* limb : kLimbs) out.push_back(runner->transform.Find(limb)->localRotation);
        return out;
    }
    sk::GameObject* runner = nullptr;
    sk::Animator* anim = nullptr;
};

struct StateCase {
    const char* state;
    std::vector<const char*> triggers;
};

class EveryState : public RunnerPose, public ::testing::WithParamInterface<StateCase> {};

TEST_P(EveryState, BendsTheLimbsAwayFromIdle) {
    world.RunFor(0.35);
    const std::vector<glm::quat> idle = Pose();
    ASSERT_EQ(anim->currentStateName(), "Idle");
    // Triggers go in one at a time with 0.1 s between them, so that a state reached by the first
    // can be the starting point for the next.
    for (const char* t : GetParam().triggers) {
        anim->SetTrigger(t);
        world.RunFor(0.1);
    }
    // The state is checked 0.25 s after the last trigger, so it must have been entered by then and
    // not yet left.
    world.RunFor(0.15);
    ASSERT_EQ(anim->currentStateName(), GetParam().state);
    int moved = 0;
    const std::vector<float> d = Differences(idle);
    // Exactly 15 degrees does not count. Two of the eight limbs are enough, as a state need not
    // move them all.
    for (float deg : d) moved += deg > 15.0f ? 1 : 0;
    EXPECT_GE(moved, 2) << "limbs turned by more than 15 degrees from idle";
}

// The same trigger appears with and without Run before it, because the state reached depends on
// where it starts: DoubleJump from running, DoubleJumpStanding from idle. The state doubles as the
// test's name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Character, EveryState, ::testing::Values(
    StateCase{"Run", {"Run"}},
    StateCase{"Jump", {"Run", "Jump"}},
    StateCase{"Jump2", {"Jump2"}},
    StateCase{"DoubleJump", {"Run", "DoubleJump"}},
    StateCase{"DoubleJumpStanding", {"DoubleJump"}},
    StateCase{"Slide", {"Run", "Slide"}},
    StateCase{"Chute", {"Run", "Slide", "Chute"}},   // a fall while sliding
    StateCase{"ChuteStanding", {"Chute"}}),
    [](const auto& info) { return std::string(info.param.state); });

TEST_F(RunnerPose, RunningSwingsTheKneesInTurn) {
    anim->SetTrigger("Run");
    world.RunFor(0.3);
    // Over one stride each knee bends far on its way forward and straightens under the body.
    float minL = 360, maxL = 0, minR = 360, maxR = 0;
    // Forty samples of 0.015 s cover 0.6 s. The starting bounds of 360 and 0 give way to the first
    // sample.
    for (int i = 0; i < 40; ++i) {
        world.RunFor(0.6 / 40);
        const float l = glm::degrees(glm::angle(runner->transform.Find("ShinL")->localRotation));
        const float r = glm::degrees(glm::angle(runner->transform.Find("ShinR")->localRotation));
        minL = std::min(minL, l), maxL = std::max(maxL, l), minR = std::min(minR, r), maxR = std::max(maxR, r);
    }
    // The spread is tested, not the peak: a knee moving between 10 and 70 degrees passes with 60,
    // while one held at 70 fails with 0.
    EXPECT_GT(maxL - minL, 50.0f);
    EXPECT_GT(maxR - minR, 50.0f);
}

}  // namespace
