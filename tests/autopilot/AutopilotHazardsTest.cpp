// What the autopilot makes of the hazards in front of it: a car on its way to the crossing, a
// giant pan that is down or about to drop, an animal's attack zone with the shield cooling.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "autopilot/AutopilotHazards.h"
#include "engine/core/World.h"
#include "gamefixture/HeadlessGame.h"
#include "hazards/CarController.h"
#include "hazards/PoileGeante.h"

namespace skarvel::test {
namespace {

using Mover = AutopilotHazards::Mover;

// --- the crossing check on its own

struct Crossing {
    const char* name;
    glm::vec3 car;      // where the car is
    glm::vec3 drives;   // its heading
    float carSpeed;
    glm::vec3 from;     // where the runner is
    glm::vec3 runs;     // its heading
    float speed;
    bool meets;
};

class HazardCrossing : public ::testing::TestWithParam<Crossing> {};

TEST_P(HazardCrossing, TellsWhetherTheRunMeetsTheCar) {
    const Crossing& c = GetParam();
    Mover car;
    car.position = c.car;
    car.direction = c.drives;
    car.speed = c.carSpeed;
    car.halfLength = 2.0f;
    car.halfWidth = 1.0f;
    EXPECT_EQ(AutopilotHazards::Meets(car, c.from, c.runs, c.speed, 1.4f, 0.9f), c.meets);
}

// The road runs along x at z = 0; the runner comes up along +z from z = -4.
const Crossing kCrossings[] = {
    {"carArrivesAsTheRunnerCrosses", {-7, 0, 0}, {1, 0, 0}, 10.0f, {0, 0, -4}, {0, 0, 1}, 9.0f, true},
    {"carDrivingAwayFromTheCrossing", {-5, 0, 0}, {-1, 0, 0}, 10.0f, {0, 0, -4}, {0, 0, 1}, 9.0f, false},
    {"carTooFarToGetThereInTime", {-40, 0, 0}, {1, 0, 0}, 10.0f, {0, 0, -4}, {0, 0, 1}, 9.0f, false},
    {"runnerAlongTheKerbClearOfTheCar", {-12, 0, 0}, {1, 0, 0}, 10.0f, {0, 0, -3.5f}, {1, 0, 0}, 9.0f, false},
    {"runnerStandingInTheLane", {-12, 0, 0}, {1, 0, 0}, 10.0f, {0, 0, 0.5f}, {0, 0, 1}, 0.0f, true},
    {"carPassedBeforeTheRunnerGetsThere", {3, 0, 0}, {1, 0, 0}, 10.0f, {0, 0, -4}, {0, 0, 1}, 9.0f, false},
};

INSTANTIATE_TEST_SUITE_P(Autopilot, HazardCrossing, ::testing::ValuesIn(kCrossings),
                         [](const auto& i) { return std::string(i.param.name); });

// --- the advice, from real hazards in a bare level world

class HazardAdvice : public ::testing::Test {
protected:
    HazardAdvice() : game(Options()) {}
    static HeadlessOptions Options() {
        HeadlessOptions o;
        o.scene = "";
        return o;
    }
    sk::GameObject* Spawn(const std::string& tpl, glm::vec3 at, float yaw = 0.0f) {
        sk::GameObject* o = game.World().Instantiate(tpl, at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        EXPECT_NE(o, nullptr) << tpl;
        return o;
    }
    AutopilotHazards::Advice Look(glm::vec3 from, glm::vec3 dir = {0, 0, 1}) {
        return hazards.Look(game.World(), nullptr, from, dir, 9.0f, game.World().time().time);
    }
    // A giant pan that has had its first frame.
    PoileGeante* Pan(glm::vec3 at) {
        sk::GameObject* o = Spawn("GiantPan", at);
        game.RunFrames(1);
        return o ? o->GetComponent<PoileGeante>() : nullptr;
    }

    HeadlessGame game;
    AutopilotHazards hazards;
};

TEST_F(HazardAdvice, WaitsAtTheKerbForACarOnItsWayAndGoesOnceItHasPassed) {
    sk::GameObject* car = Spawn("CarBlue", {-8, 0, 0}, 90.0f);   // heading +x towards the crossing
    ASSERT_NE(car, nullptr);
    car->GetComponent<CarController>()->Acceleration = 10.0f;
    const AutopilotHazards::Advice wait = Look({0, 0, -4});
    EXPECT_TRUE(wait.hold);
    EXPECT_EQ(wait.why, "traffic");
    EXPECT_FALSE(Look({0, 0, 0.5f}).hold) << "never stand still on the carriageway";
    car->transform.SetPosition({8, 0, 0});
    EXPECT_FALSE(Look({0, 0, -4}).hold) << "the car has gone by";
}

TEST_F(HazardAdvice, CrossesAPanOnlyWhenItIsUpWithTimeLeft) {
    PoileGeante* pan = Pan({0, 0, 6});
    ASSERT_NE(pan, nullptr);
    EXPECT_FALSE(Look({0, 0, 0}).hold) << "an idle pan is crossed";
    pan->toucher = true;
    pan->sauvTemps = 1.2f;
    EXPECT_TRUE(Look({0, 0, 0}).hold) << "about to drop: no time to get across";
    EXPECT_FALSE(Look({0, 0, 5}).hold) << "on the pan already: the way out is across";
    pan->toucher = false;
    pan->plonger = pan->chauffer = true;
    const AutopilotHazards::Advice down = Look({0, 0, 0});
    EXPECT_TRUE(down.hold);
    EXPECT_EQ(down.why, "pan");
    pan->plonger = pan->chauffer = false;
    pan->transform().SetPosition({0, pan->positionDepart - 3.0f, 6});
    EXPECT_TRUE(Look({0, 0, 0}).hold) << "still climbing back";
}

TEST_F(HazardAdvice, WaitsOutsideAnAnimalsZoneWhileTheShieldCannotBeRaised) {
    ASSERT_NE(Spawn("PetitJaguar", {0, 0, 14}), nullptr);
    game.RunFrames(1);
    const AutopilotHazards::Advice a = Look({0, 0, 0});
    EXPECT_TRUE(a.hold);
    EXPECT_EQ(a.why, "animal");
    EXPECT_FALSE(Look({12, 0, 0}).hold) << "a run well clear of the zone goes on";
}

// A log swinging across the way: once its swing is timed the run waits while the log is low
// where it would pass, and goes while it is up at either end.
TEST_F(HazardAdvice, TimesASwingingLogInsteadOfWaitingForIt) {
    sk::GameObject* log = Spawn("SwingingLog", {0, 6.2f, 6});
    ASSERT_NE(log, nullptr);
    sk::GameObject* body = nullptr;
    for (sk::Transform* t : log->transform.children())
        if (t->gameObject().CompareTag("ItemDestructeur")) body = &t->gameObject();
    ASSERT_NE(body, nullptr);
    for (int i = 0; i < 240; ++i) {   // four seconds of watching from afar
        game.RunFrames(1);
        Look({0, 0, -20});
    }
    int holds = 0, goes = 0, lowAndGo = 0;
    for (int i = 0; i < 240; ++i) {
        game.RunFrames(1);
        const AutopilotHazards::Advice a = Look({0, 0, 3.5f});
        const float side = body->transform.position().x - log->transform.position().x;
        (a.hold ? holds : goes)++;
        if (!a.hold && std::abs(side) < 0.5f) ++lowAndGo;
        if (a.hold) {
            EXPECT_EQ(a.why, "log");
        }
    }
    EXPECT_GT(holds, 0) << "the log is low in the way part of each swing";
    EXPECT_GT(goes, 0) << "and out of the way the rest of it";
    EXPECT_EQ(lowAndGo, 0) << "never go while the log hangs right across the way";
}

}  // namespace
}  // namespace skarvel::test
