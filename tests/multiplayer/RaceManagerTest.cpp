// The race manager on one device: the start rule, the master's stars and key stake, the lives
// display, the countdown that only colours and stops, and the abandon.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "RaceFixture.h"
#include "stage/GestionCamera.h"

namespace skarvel::test {
namespace {

// One entry of loaded stands for one player, so its length is also the size of the room.
struct StartTimeCase {
    const char* name;
    int local;                    // 1 is the master client
    std::vector<bool> loaded;     // each player's "PlayerLoadedLevel"
    bool withLives;               // the change also carries "PlayerLives"
    bool expectSet;
};

class RaceStartTime : public ::testing::TestWithParam<StartTimeCase> {};

// The players report one after the other, and the room records what the device asks to set. The
// expected count is exactly 1, so the master must neither set the time while reports are still due
// nor set it twice.
TEST_P(RaceStartTime, IsSetByTheMasterOnlyOnceEveryPlayerHasLoaded) {
    const StartTimeCase& c = GetParam();
    RaceDevice d(static_cast<int>(c.loaded.size()), c.local, RaceLevel(false));
    for (size_t i = 0; i < c.loaded.size(); ++i) {
        sk::net::Properties p{{"PlayerLoadedLevel", static_cast<bool>(c.loaded[i])}};
        // The lives travel in the same change as the loaded flag. Such a change must not start the
        // race even when every player has loaded.
        if (c.withLives) p["PlayerLives"] = 3;
        d.room.PlayerChanged(static_cast<int>(i) + 1, p);
    }
    ASSERT_EQ(d.room.roomProperties.size(), c.expectSet ? 1u : 0u);
    if (c.expectSet) {
        const auto& props = d.room.roomProperties.front();
        ASSERT_TRUE(props.contains("StartTime"));
        // The value must come from the room's Time(), which stays at 12.5 in RaceRoom, and not
        // from a clock of the device.
        EXPECT_FLOAT_EQ(std::get<float>(props.at("StartTime")), 12.5f) << "the room's shared clock";
    }
}

// The second case leaves out the middle player, so checking the first or the last one alone would
// not be enough.
const std::vector<StartTimeCase> kStartTimeCases = {
    {"allThreeLoaded", 1, {true, true, true}, false, true},
    {"oneStillLoading", 1, {true, false, true}, false, false},
    {"aChangeWithLives", 1, {true, true, true}, true, false},
    {"notTheMaster", 2, {true, true}, false, false},
};
INSTANTIATE_TEST_SUITE_P(Race, RaceStartTime, ::testing::ValuesIn(kStartTimeCases), [](auto& i) { return i.param.name; });

// Player 2's change arrives after player 1 has loaded. A player without the "PlayerLoadedLevel"
// key must count as not loaded.
TEST(Race, AnUnrelatedChangeDoesNotStartTheCountdown) {
    RaceDevice d(2, 1, RaceLevel(false));
    d.room.PlayerChanged(1, {{"PlayerLoadedLevel", true}});
    d.room.PlayerChanged(2, {{"Vie", 3}});
    EXPECT_TRUE(d.room.roomProperties.empty()) << "player 2 never said it had loaded";
}

struct StarsCase {
    const char* name;
    int local;
    size_t expected;
};

class RaceStars : public ::testing::TestWithParam<StarsCase> {};

// The total is stars times players: 5 for the level and 3 racers make 15, all asked for by the
// master. Another racer asks for none.
TEST_P(RaceStars, TheMasterPlacesTheLevelsStarsForEveryPlayerTwoSecondsAfterLaunch) {
    RaceDevice d(3, GetParam().local, RaceLevel(true, 5));
    d.race->Lancement();
    // The checks stand on both sides of the 2 second delay: nothing at 1.8 s, everything at 2.2 s.
    d.RunFor(1.8);
    EXPECT_EQ(d.room.Spawned("Star", true), 0u);
    d.RunFor(0.4);
    EXPECT_EQ(d.room.Spawned("Star", true), GetParam().expected);
    EXPECT_EQ(d.room.Spawned("Star", false), 0u) << "stars belong to the room";
    const glm::quat tilt = glm::angleAxis(glm::radians(120.0f), glm::vec3(1, 0, 0));
    for (const auto& s : d.room.spawns) {
        EXPECT_LE(std::abs(s.at.x), 4.0f);
        EXPECT_LE(std::abs(s.at.z), 2.0f);
        EXPECT_FLOAT_EQ(s.at.y, 2.0f);
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(s.rotation, tilt)), 1.0f, 1e-5f);
    }
}

const std::vector<StarsCase> kStarsCases = {
    {"masterOfThree", 1, 15},
    {"otherRacer", 2, 0},
};
INSTANTIATE_TEST_SUITE_P(Race, RaceStars, ::testing::ValuesIn(kStarsCases), [](auto& i) { return i.param.name; });

struct StakeCase {
    const char* name;
    int local;
    int keysAfter;
};

class RaceStake : public ::testing::TestWithParam<StakeCase> {};

// Launching twice must act like launching once. The device starts with 4 keys, so the master ends
// with 3, where a second stake would leave 2, and the other racer keeps 4.
TEST_P(RaceStake, OnlyTheMasterStakesOneKeyAndTheLaunchRunsOnce) {
    RaceDevice d(2, GetParam().local, RaceLevel(false));
    d.race->Lancement();
    d.race->Lancement();
    EXPECT_EQ(d.state->Keys, GetParam().keysAfter);
    EXPECT_TRUE(d.race->Lancer);
    EXPECT_TRUE(d.race->PartieLancer);
    EXPECT_TRUE(d.state->GamePlaying);
    EXPECT_FLOAT_EQ(d.race->decompte, 90.0f) << "an arrival race runs on the general limit";
}

const std::vector<StakeCase> kStakeCases = {
    {"master", 1, 3},
    {"otherRacer", 2, 4},
};
INSTANTIATE_TEST_SUITE_P(Race, RaceStake, ::testing::ValuesIn(kStakeCases), [](auto& i) { return i.param.name; });

// The lives are set to 1 directly, so a single loss reaches zero. The colour must lose its red
// there and get red and green back with the pickup, and the published "Vie" must follow both
// changes.
TEST(Race, TheLastLifeShowsTheLastChanceAndAPickupTurnsTheLivesWhiteAgain) {
    RaceDevice d(2, 1, RaceLevel(false));
    d.race->vie = 1;
    d.race->SetVie(-1);
    EXPECT_EQ(d.race->TxtInfoGame->text, "Dernière chance...");
    EXPECT_EQ(d.race->TxtVie->text, "0");
    EXPECT_EQ(d.race->TxtVie->color.r, 0.0f);
    EXPECT_EQ(std::get<int>(d.room.LocalPlayer().properties.at("Vie")), 0);
    d.race->SetVie(1);
    EXPECT_EQ(d.race->TxtVie->color.r, 1.0f);
    EXPECT_EQ(d.race->TxtVie->color.g, 1.0f);
    EXPECT_EQ(std::get<int>(d.room.LocalPlayer().properties.at("Vie")), 1);
}

TEST(Race, TheCountdownColoursAndStopsAtZeroWithoutEndingTheRace) {
    auto level = RaceLevel(false);
    // With the arrival flag off and CR_PA on, the race counts down from the level's own decompte,
    // 12 s here, instead of the general limit.
    level->Point_arriver = false;
    level->CR_PA = true;
    level->decompte = 12.0f;
    RaceDevice d(2, 2, level);
    d.race->Lancement();
    d.race->LancementChrono = true;
    d.RunFor(1.5);
    // The display drops the fraction: after 1.5 s, 10.5 s remain and it reads "10". One second
    // later 9.5 s remain, it reads "9" and the colour has changed.
    EXPECT_EQ(d.race->TxtDecompte->text, "10");
    EXPECT_EQ(d.race->TxtDecompte->color.b, 1.0f) << "magenta between 10 and 30 s";
    d.RunFor(1.0);
    EXPECT_EQ(d.race->TxtDecompte->text, "9");
    EXPECT_EQ(d.race->TxtDecompte->color.r, 1.0f);
    EXPECT_EQ(d.race->TxtDecompte->color.b, 0.0f) << "red below 10 s";
    // That makes 12.5 s in all, half a second more than the limit, so the value must stop at 0 and
    // not go negative.
    d.RunFor(10.0);
    EXPECT_FLOAT_EQ(d.race->decompte, 0.0f);
    EXPECT_FALSE(d.race->LancementChrono);
    EXPECT_FALSE(d.state->CleanTime);
    EXPECT_TRUE(d.state->GamePlaying) << "time running out does not end a race";
    EXPECT_TRUE(d.race->Lancer);
}

TEST(Race, TheCharacterIsSpawnedAtARespawnPointWhenTheRoomCountdownEnds) {
    RaceDevice d(2, 2, RaceLevel(false));
    d.state->personnage = {sk::TemplateRef{"Lou"}, sk::TemplateRef{"Max"}};
    // The index counts from 0, so 1 picks the second template, "Max".
    d.state->Index_joueur = 1;
    d.room.ExpireCountdown();
    ASSERT_EQ(d.room.Spawned("Max", false), 1u);
    bool atAPoint = false;
    // Which point gets chosen is left open: a spawn within 0.0001 of any of them passes.
    for (auto& p : d.bonus->RepawnsPlayer) atAPoint |= glm::distance(p->transform.position(), d.room.spawns[0].at) < 1e-4f;
    EXPECT_TRUE(atAPoint);
}

// SpawnPlayer is called directly on an empty list. It must return without asking the room for
// anything, even though a character is available.
TEST(Race, AFloorWithoutRespawnPointsSpawnsNoCharacter) {
    RaceDevice d(2, 2, RaceLevel(false));
    d.state->personnage = {sk::TemplateRef{"Lou"}};
    d.bonus->RepawnsPlayer.clear();
    d.race->SpawnPlayer();
    EXPECT_TRUE(d.room.spawns.empty());
}

// Both effects are needed: the flag for the game's state and the call that takes the device out of
// the room.
TEST(Race, AbandonLeavesTheRoomAndMarksTheGameState) {
    RaceDevice d(2, 2, RaceLevel(false));
    d.race->Lancement();
    d.race->AbandonnerGame();
    EXPECT_TRUE(d.state->Abandonner);
    EXPECT_TRUE(d.room.leftRoom);
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

// Builds a bare object named after the template, where it is asked for.
class NamedObjects final : public sk::TemplateFactory {
public:
    // Rotation and parent are ignored, since the coin test looks at names and positions. The
    // object is created in the world that asks for it, where CoinsIn can find it.
    sk::GameObject* Instantiate(sk::World& w, const std::string& name, const glm::vec3& pos, const glm::quat&,
                                sk::Transform*) override {
        sk::GameObject* o = w.CreateObject(name);
        o->transform.SetPosition(pos);
        return o;
    }
    // Every name is accepted, so a spawn is not refused for want of a template.
    bool Exists(const std::string&) override { return true; }
};

// Positions come back in the order of AllObjects. The coin test indexes them as if in order of
// creation, so they must not be sorted here.
std::vector<glm::vec3> CoinsIn(sk::World& w) {
    std::vector<glm::vec3> at;
    for (sk::GameObject* o : w.AllObjects())
        if (o->name == "Piece") at.push_back(o->transform.position());
    return at;
}

struct CoinsCase {
    const char* name;
    int local;
};

class RaceCoins : public ::testing::TestWithParam<CoinsCase> {};

// A launch lays one row per stage position: 20 coins after 5 s, and 40 once the second row is
// down. Master and other racer must get the same, because coins do not go through the room.
TEST_P(RaceCoins, EveryDeviceLaysItsOwnRowsOfTwentyFiveSecondsAfterLaunch) {
    auto level = RaceLevel(false);
    level->piecesLvl = true;
    RaceDevice d(2, GetParam().local, level);
    d.world.SetTemplateFactory(std::make_shared<NamedObjects>());
    // This name must match the one CoinsIn looks for, as the factory names the object after the
    // template.
    d.race->Piece.name = "Piece";
    sk::GameObject* cam = d.world.CreateObject("Stage");
    auto* stage = cam->AddComponent<GestionCamera>();
    d.world.RunFrames(1);
    // Two positions give two rows. They share x and y and lie 40 apart in z, which is how the test
    // tells the second row from the first.
    stage->SpawnPiecesPosition = {glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 1.0f, 40.0f)};
    d.race->GestionneurCameraEtautres.Reset(stage);
    d.race->Lancement();
    d.RunFor(4.9);
    EXPECT_TRUE(CoinsIn(d.world).empty());
    // 4.9 s plus 0.2 s is just past the 5 s delay, so the first row is there and the second is
    // not.
    d.RunFor(0.2);
    std::vector<glm::vec3> coins = CoinsIn(d.world);
    ASSERT_EQ(coins.size(), 20u);
    // Coins in a row are 6 units apart along x, starting at the stage position: coin 0 at 0, coin
    // 1 at 6, coin 19 at 114.
    for (size_t i = 0; i < coins.size(); ++i) EXPECT_NEAR(coins[i].x, 6.0f * static_cast<float>(i), 1e-4f);
    d.RunFor(2.0);
    coins = CoinsIn(d.world);
    ASSERT_EQ(coins.size(), 40u);
    // Index 20 is the first coin of the second row, so it must lie at the second position's z.
    EXPECT_NEAR(coins[20].z, 40.0f, 1e-4f);
    EXPECT_EQ(d.room.spawns.size(), 0u) << "coins are this device's own objects";
}

const std::vector<CoinsCase> kCoinsCases = {
    {"master", 1},
    {"otherRacer", 2},
};
INSTANTIATE_TEST_SUITE_P(Race, RaceCoins, ::testing::ValuesIn(kCoinsCases), [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace skarvel::test
