// The networked character's rules on one device: the start check, the arrival signals, the end
// rule by room size, disqualification and the reward.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "RaceFixture.h"

namespace skarvel::test {
namespace {

// Gives the call's first argument when it holds a string, and null for a null call, an empty
// argument list or another type, so tests assert on it before dereferencing. The pointer leads
// into the recorded call and owns nothing.
const std::string* NameOf(const RaceRoom::Call* call) {
    return call && !call->args.empty() ? std::get_if<std::string>(&call->args.front()) : nullptr;
}

// Three players on device 1 need three checks: at 1.5 s only two have counted, and by 2.5 s the
// third has sent the start. The lower bound of one leaves room for repeated sends.
TEST(Racer, TheMastersCopiesStartTheRaceAfterAsManyChecksAsPlayers) {
    RaceDevice d(3, 1, RaceLevel(false));
    PersonnageMultiplayer* own = d.Racer(1);
    d.Racer(2);
    d.Racer(3);
    EXPECT_TRUE(own->ready);
    d.RunFor(1.5);
    EXPECT_EQ(d.room.Called("StartGame"), 0u) << "two checks have counted two";
    d.RunFor(1.0);
    ASSERT_GE(d.room.Called("StartGame"), 1u);
    // The loop covers the whole record, not just StartGame, so an unrelated remote call sent
    // before the start would also have to be buffered and without arguments.
    for (const auto& c : d.room.calls) {
        EXPECT_EQ(c.target, sk::net::RpcTarget::AllBuffered);
        EXPECT_TRUE(c.args.empty());
    }
    // The room only records what was sent, so the test plays the receiving side and runs the
    // handler itself. That is what launches the race.
    own->StartGame();
    EXPECT_TRUE(d.race->Lancer);
}

// Three seconds is longer than the 2.5 s that sufficed for three players above, so silence here
// comes from the device and not from too short a wait. Only the local player's copy becomes ready.
TEST(Racer, AnotherDeviceNeverSendsTheStart) {
    RaceDevice d(2, 2, RaceLevel(false));
    PersonnageMultiplayer* own = d.Racer(2);
    PersonnageMultiplayer* other = d.Racer(1);
    d.RunFor(3.0);
    EXPECT_EQ(d.room.Called("StartGame"), 0u);
    EXPECT_TRUE(own->ready);
    EXPECT_FALSE(other->ready);
}

// Two players, a plain arrival race: P1 reaches the flag. Whatever device looks, the race ends
// and the player there, not out, records a win worth two keys.
class RacerTwoPlayerArrival : public ::testing::TestWithParam<int> {};

// The parameter is the local player's actor number: 1 looks from the winner's device, 2 from the
// other one. Both expect the same result, because the reward depends on the local player not being
// out.
TEST_P(RacerTwoPlayerArrival, EndsTheRaceOnEveryDeviceWithTwoKeys) {
    RaceDevice d(2, GetParam(), RaceLevel(false));
    PersonnageMultiplayer* p1 = d.Racer(1);
    d.Racer(2);
    d.race->Lancement();
    if (GetParam() == 1) {
        p1->PointArriverFranchis();
        const RaceRoom::Call* sent = d.room.LastCall("RpcSignalPointArriver");
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->target, sk::net::RpcTarget::AllBuffered);
        ASSERT_NE(NameOf(sent), nullptr);
        EXPECT_EQ(*NameOf(sent), "P1");
    }
    // Both devices run the handler on P1's copy, as if the signal had just arrived. On device 1
    // the sending half was checked separately above.
    p1->RpcSignalPointArriver("P1");
    EXPECT_EQ(d.race->TxtInfoGame->text, "P1 finish !");
    EXPECT_EQ(d.state->KeysWin, 2);
    EXPECT_EQ(d.state->positionFinishMulti, 1);
    EXPECT_TRUE(d.state->PlayerWinner);
    EXPECT_FALSE(d.state->GamePlaying) << "the race is stopping";
    EXPECT_FALSE(d.race->Lancer);
    if (GetParam() == 1) {
        EXPECT_LT(glm::distance(p1->transform().position(), d.bonus->RepawnsPlayer.front()->transform.position()), 1e-4f)
            << "the winner is parked at the first respawn point";
    }
}

INSTANTIATE_TEST_SUITE_P(Race, RacerTwoPlayerArrival, ::testing::Values(1, 2),
                         [](auto& i) { return i.param == 1 ? "winnersDevice" : "othersDevice"; });

// outsToEnd is one less than the number of players in both cases, so the race ends when a single
// racer is left.
struct EndCase {
    const char* name;
    int players;
    int outsToEnd;
};

class RacerEndRule : public ::testing::TestWithParam<EndCase> {};

// The local player has the highest actor number, and the loop disqualifies from 1 up to players -
// 1, so it is never put out itself. That is why it still earns keys at the end.
TEST_P(RacerEndRule, AFirstArrivalDoesNotEndABigRaceButEnoughDisqualificationsDo) {
    const EndCase& c = GetParam();
    RaceDevice d(c.players, c.players, RaceLevel(false));
    std::vector<PersonnageMultiplayer*> copies;
    for (int a = 1; a <= c.players; ++a) copies.push_back(d.Racer(a));
    d.race->Lancement();
    copies[0]->RpcSignalPointArriver("P1");
    EXPECT_TRUE(d.state->GamePlaying) << "each copy counts only its own player's arrival";
    // Checking before each disqualification pins the exact one that ends the race. With three
    // players it still runs at 0 and 1 out, and has stopped after the second.
    for (int a = 1; a <= c.outsToEnd; ++a) {
        EXPECT_TRUE(d.state->GamePlaying) << a - 1 << " out";
        d.room.PlayerChanged(a, {{"PlayerOut", true}});
    }
    EXPECT_FALSE(d.state->GamePlaying);
    EXPECT_EQ(d.state->KeysWin, c.players == 4 ? 3 : 2) << "the local player is still in";
}

const std::vector<EndCase> kEndCases = {
    {"threePlayersTwoOut", 3, 2},
    {"fourPlayersThreeOut", 4, 3},
};
INSTANTIATE_TEST_SUITE_P(Race, RacerEndRule, ::testing::ValuesIn(kEndCases), [](auto& i) { return i.param.name; });

// Disqualification has two steps. The hit marks the player out locally and sends the signal; the
// handler, run by hand further down, shows the message, parks the character and publishes
// PlayerOut, after which the race is over.
TEST(Racer, AHitWithNoLifeLeftDisqualifiesAndTheOutPlayerWinsNothing) {
    RaceDevice d(2, 2, RaceLevel(false));
    PersonnageMultiplayer* own = d.Racer(2);
    d.Racer(1);
    d.race->Lancement();
    d.race->vie = 0;
    own->ToucherParElementDestructeur();
    EXPECT_TRUE(own->playerOut);
    EXPECT_TRUE(d.state->Abandonner);
    EXPECT_FALSE(d.state->PlayerWinner);
    EXPECT_EQ(d.race->vie, 0) << "no respawn";
    const RaceRoom::Call* sent = d.room.LastCall("RpcSignalDisqualifier");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->target, sk::net::RpcTarget::All);
    ASSERT_NE(NameOf(sent), nullptr);
    EXPECT_EQ(*NameOf(sent), "P2");

    // playerOut is already set, so a second hit must leave the count of sent signals at one.
    own->ToucherParElementDestructeur();
    EXPECT_EQ(d.room.Called("RpcSignalDisqualifier"), 1u) << "an out player is not disqualified twice";

    own->RpcSignalDisqualifier("P2");
    EXPECT_EQ(d.race->TxtInfoGame->text, "You are out !");
    EXPECT_LT(glm::distance(own->transform().position(), glm::vec3(1000.0f)), 1e-3f);
    EXPECT_TRUE(std::get<bool>(d.room.LocalPlayer().properties.at("PlayerOut")));
    EXPECT_FALSE(d.state->GamePlaying) << "one out of two ends the race";
    EXPECT_EQ(d.state->KeysWin, 0);
}

TEST(Racer, AnotherPlayersDisqualificationIsAnnouncedAndLeavesThisPlayerIn) {
    RaceDevice d(3, 1, RaceLevel(false));
    d.Racer(1);
    PersonnageMultiplayer* p2 = d.Racer(2);
    d.Racer(3);
    d.race->Lancement();
    // With P3 out, one more disqualification among three players ends the race. P2's signal alone
    // only changes the message; the race stops when P2's own PlayerOut property arrives, making
    // two out.
    d.room.PlayerChanged(3, {{"PlayerOut", true}});
    p2->RpcSignalDisqualifier("P2");
    EXPECT_EQ(d.race->TxtInfoGame->text, "P2 is out !");
    EXPECT_FALSE(d.room.LocalPlayer().properties.contains("PlayerOut"))
        << "only a player's own device speaks for it";
    EXPECT_TRUE(d.state->GamePlaying);
    d.room.PlayerChanged(2, {{"PlayerOut", true}});
    EXPECT_FALSE(d.state->GamePlaying);
    EXPECT_EQ(d.state->KeysWin, 2);
}

TEST(Racer, AHitWithLivesLeftCostsOneAndRespawnsWithGrace) {
    RaceDevice d(2, 1, RaceLevel(false));
    PersonnageMultiplayer* own = d.Racer(1);
    d.race->Lancement();
    d.race->vie = 2;
    // Moving the runner away first makes the match with a respawn point below meaningful; this
    // relies on no respawn point lying at (50, 0, 50).
    own->transform().SetPosition(glm::vec3(50.0f, 0.0f, 50.0f));
    own->ToucherParElementDestructeur();
    EXPECT_EQ(d.race->vie, 1);
    EXPECT_FALSE(own->playerOut);
    EXPECT_TRUE(own->Intouchable);
    EXPECT_FALSE(d.state->CleanLife);
    bool atAPoint = false;
    // Whichever respawn point was chosen is accepted, so the results are or-ed over the whole
    // list.
    for (auto& p : d.bonus->RepawnsPlayer) atAPoint |= glm::distance(p->transform.position(), own->transform().position()) < 1e-4f;
    EXPECT_TRUE(atAPoint);
    d.RunFor(5.2);
    EXPECT_FALSE(own->Intouchable);
}

// flags is a plain function pointer, so the lambdas in the table cannot capture anything.
// collectedAll seeds finisDeRecolter before the flag is touched.
struct ArrivalCase {
    const char* name;
    void (*flags)(ParametreLevels&);
    bool collectedAll;
    bool finishes;
};

class RacerArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(RacerArrival, TheFlagFinishesByTheChallenge) {
    auto level = RaceLevel(false);
    // Cleared so that each case's function alone decides which arrival rule the level has.
    level->Point_arriver = false;
    GetParam().flags(*level);
    RaceDevice d(2, 1, level);
    PersonnageMultiplayer* own = d.Racer(1);
    own->nomUser = "Lou";
    own->finisDeRecolter = GetParam().collectedAll;
    d.race->Lancement();
    sk::GameObject* flag = d.world.CreateObject("PointArriver");
    auto* box = flag->AddComponent<sk::BoxCollider>();
    d.world.RunFrames(1);
    // Empties the text after the launch, so that the message compared below can only come from
    // touching the flag.
    d.race->TxtInfoGame->text.clear();
    own->OnTriggerEnter(*box);
    EXPECT_EQ(d.room.Called("RpcSignalPointArriver"), GetParam().finishes ? 1u : 0u);
    EXPECT_EQ(own->Gagner, GetParam().finishes);
    if (!GetParam().finishes) {
        EXPECT_EQ(d.race->TxtInfoGame->text, "Lou please go to recolte first !");
        d.RunFor(2.1);
        EXPECT_EQ(d.race->TxtInfoGame->text, "");
    }
}

const std::vector<ArrivalCase> kArrivalCases = {
    {"plainArrival", [](ParametreLevels& l) { l.Point_arriver = true; }, false, true},
    {"timedArrival", [](ParametreLevels& l) { l.CR_PA = true; }, false, true},
    {"starsThenFlagTooEarly", [](ParametreLevels& l) { l.PA_Stars = true; l._NbStars = 3; }, false, false},
    {"starsThenFlagCollected", [](ParametreLevels& l) { l.PA_Stars = true; l._NbStars = 3; }, true, true},
};
INSTANTIATE_TEST_SUITE_P(Race, RacerArrival, ::testing::ValuesIn(kArrivalCases), [](auto& i) { return i.param.name; });

// Reaching two of two stars is noticed on the next frame, which stops the local run and sends the
// signal. The race itself ends once the handler has run.
TEST(Racer, CollectingEveryStarOfAStarRaceFinishesAndSignalsIt) {
    RaceDevice d(2, 2, RaceLevel(true, 2));
    PersonnageMultiplayer* own = d.Racer(2);
    d.race->Lancement();
    d.race->SetStarsRecolter(2);
    d.world.RunFrames(1);
    EXPECT_FALSE(d.race->Lancer);
    EXPECT_TRUE(own->finisDeRecolter);
    EXPECT_TRUE(own->Gagner);
    const RaceRoom::Call* sent = d.room.LastCall("RpcSignalFiniRecolte");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->target, sk::net::RpcTarget::AllBuffered);
    EXPECT_EQ(std::get<int>(d.room.LocalPlayer().properties.at("Stars")), 2);
    own->RpcSignalFiniRecolte("P2");
    EXPECT_EQ(d.race->TxtInfoGame->text, "P2 finished to recolt !");
    EXPECT_FALSE(d.state->GamePlaying);
    EXPECT_EQ(d.state->KeysWin, 2);
}

// One star of one is collected, yet the run goes on for two frames because the level also asks for
// two apples. It stops on the frame after the apple count reaches 2.
TEST(Racer, AStarRaceWithBasketsWaitsForTheFruitAfterTheLastStar) {
    auto level = RaceLevel(true, 1);
    level->Panier = true;
    level->Pomme = true;
    level->Nb_Pomme = 2;
    RaceDevice d(2, 2, level);
    PersonnageMultiplayer* own = d.Racer(2);
    d.race->Lancement();
    d.race->SetStarsRecolter(1);
    d.world.RunFrames(2);
    EXPECT_TRUE(d.race->Lancer);
    EXPECT_EQ(d.room.Called("RpcSignalFiniRecolte"), 0u);
    d.race->SetPommeRecolter(2);
    d.world.RunFrames(1);
    EXPECT_FALSE(d.race->Lancer);
    EXPECT_TRUE(own->finisDeRecolter);
}

}  // namespace
}  // namespace skarvel::test
