// A stone in a race and the racer it touches: a racer's own stone, rising out of its hand, never
// costs it a life nor bursts on it; another racer's stone does both.

#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "hazards/Pierre.h"
#include "player/MovementFixture.h"
#include "RaceFixture.h"

namespace skarvel::test {
namespace {

struct StoneCase {
    const char* name;
    bool ownStone;
    int livesLeft;
};

class RaceFixStone : public ::testing::TestWithParam<StoneCase> {};

TEST_P(RaceFixStone, OnlyAnotherRacersStoneHits) {
    RaceDevice d(2, 1, RaceLevel(false));
    PersonnageMultiplayer* own = d.Racer(1);
    PersonnageMultiplayer* other = d.Racer(2);
    d.race->Lancement();
    d.race->vie = 2;

    sk::GameObject* stoneGo = d.world.CreateObject("Stone");
    stoneGo->tag = "Pierre";
    auto* stone = stoneGo->AddComponent<Pierre>();
    stone->lanceur.Reset(GetParam().ownStone ? &own->gameObject() : &other->gameObject());
    d.world.RunFrames(1);

    sk::Collision touch;
    touch.gameObject = stoneGo;
    own->OnCollisionEnter(touch);
    EXPECT_EQ(d.race->vie, GetParam().livesLeft);
    EXPECT_EQ(own->Intouchable, !GetParam().ownStone);

    // The stone's side of the same contact, once it is armed.
    stone->canTouch = true;
    sk::Collision onRacer;
    onRacer.gameObject = &own->gameObject();
    stone->OnCollisionEnter(onRacer);
    EXPECT_EQ(stoneGo->destroying(), !GetParam().ownStone);
}

const std::vector<StoneCase> kStones = {
    {"ownStone", true, 2},
    {"otherRacersStone", false, 1},
};
INSTANTIATE_TEST_SUITE_P(Race, RaceFixStone, ::testing::ValuesIn(kStones), [](auto& i) { return std::string(i.param.name); });

TEST(RaceFixStone, AThrownStoneKnowsItsThrower) {
    MovementWorld w{true};
    ASSERT_NE(w.move, nullptr);
    sk::GameObject* car = w.World().CreateObject("Car");
    car->tag = "Car";
    car->transform.SetPosition(glm::vec3(0.0f, 0.0f, 12.0f));
    w.move->PierreGO(glm::vec3(0.0f, 1.0f, 1.0f), false, car, 0);
    const std::vector<Pierre*> stones = w.World().FindObjectsOfType<Pierre>();
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_EQ(stones.front()->lanceur.get(), w.hero);
}

}  // namespace
}  // namespace skarvel::test
