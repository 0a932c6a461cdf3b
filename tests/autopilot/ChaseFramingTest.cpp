// The chase camera on every floor, while the bot plays: the runner stays 15 to 20 % of the
// screen's height and on the screen, so a player sees the character and the way ahead.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "autopilot/Autopilot.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/LevelLaunchRequest.h"
#include "gamefixture/HeadlessGame.h"

namespace skarvel::test {
namespace {

constexpr float kAspect = 16.0f / 9.0f;
constexpr float kRunnerHeight = 2.1f;   // feet to the top of the hair, standing

HeadlessOptions EverythingUnlocked() {
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"CalendarShow", 1}, {"NbEssai", 5}, {"Level", 44}};
    return o;
}

class ChaseFraming : public ::testing::TestWithParam<const char*> {
protected:
    sk::Camera* ActiveCamera() {
        for (sk::Camera* c : game.World().FindObjectsOfType<sk::Camera>())
            if (c->gameObject().name == "Camera1" && c->gameObject().activeInHierarchy()) return c;
        return nullptr;
    }
    sk::GameObject* Runner() {
        for (sk::GameObject* o : game.World().AllObjects())
            if (o->tag == "Player" && o->activeInHierarchy()) return o;
        return nullptr;
    }
    HeadlessGame game{EverythingUnlocked()};
};

TEST_P(ChaseFraming, KeepsTheRunnerAtAFifthToASixthOfTheScreen) {
    AutopilotOptions o;
    o.seed = 3;
    sk::Input* input = sk::Input::Find(game.World());
    ASSERT_NE(input, nullptr);
    Autopilot* bot = &input->AddSource<Autopilot>(game.World(), std::move(o));
    game.RunFrames(1);
    std::string why;
    ASSERT_EQ(LevelLaunchRequest(GetParam()).Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    // The level loads and the opening view settles into the chase view.
    ASSERT_TRUE(game.RunUntil([&] { return ActiveCamera() && Runner(); }, 20.0));
    game.RunFor(4.0);
    std::vector<float> heights;
    int offScreen = 0;
    for (int i = 0; i < 60 && !bot->done(); ++i) {
        game.RunFor(0.2);
        sk::Camera* cam = ActiveCamera();
        sk::GameObject* runner = Runner();
        if (!cam || !runner) break;
        const glm::mat4 vp = cam->ProjectionMatrix(kAspect) * cam->ViewMatrix();
        const glm::vec3 feet = runner->transform.position();
        const glm::vec4 a = vp * glm::vec4(feet, 1.0f);
        const glm::vec4 b = vp * glm::vec4(feet + glm::vec3(0, kRunnerHeight, 0), 1.0f);
        const float ya = a.y / a.w, yb = b.y / b.w, x = a.x / a.w;
        heights.push_back((yb - ya) * 0.5f);   // of the screen's height
        if (std::abs(x) > 0.9f || ya < -1.0f || yb > 1.0f) ++offScreen;
    }
    ASSERT_GE(heights.size(), 20u) << "the chase view lasted too little to judge";
    std::sort(heights.begin(), heights.end());
    const float median = heights[heights.size() / 2];
    EXPECT_GE(median, 0.15f) << GetParam();
    EXPECT_LE(median, 0.20f) << GetParam();
    // Jumps and falls let the camera lag a moment; most of the run stays in the band.
    const auto inBand = std::count_if(heights.begin(), heights.end(), [](float h) { return h >= 0.13f && h <= 0.22f; });
    EXPECT_GE(inBand * 10, static_cast<long>(heights.size()) * 8) << GetParam() << ": "
        << heights.front() << " .. " << heights.back();
    EXPECT_EQ(offScreen, 0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Floors, ChaseFraming, ::testing::Values("A1", "B1", "C1", "D1", "E1", "F1"));

}  // namespace
}  // namespace skarvel::test
