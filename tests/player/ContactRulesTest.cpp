// The single-player contact rules: the flag in each kind of level, car hits and their grace, the
// sea, life pickups.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "items/Fruit.h"
#include "player/AnimeAfterGet.h"
#include "player/PlayFixture.h"

namespace skarvel::test {
namespace {

// One level rule with what was collected before the flag was touched. When wins and warns are both
// false, the contact must pass without a win and without the message.
struct FlagCase {
    const char* name;
    std::function<void(ParametreLevels&)> level;
    // May be null when nothing was collected; the test then skips the step.
    std::function<void(GestionneurOnePlayer&)> before;   // what the player collected first
    bool wins;
    bool warns;
};

class FlagRule : public ::testing::TestWithParam<FlagCase> {};

// The same contact is replayed under each level rule, and the message, the end of the level, the
// stored win and Gagner are compared with the case.
TEST_P(FlagRule, FlagContactDecidesByLevelKind) {
    const FlagCase& c = GetParam();
    PlayLevelFixture f;
    f.Open(PlayLevel(c.level));
    if (c.before) c.before(*f.manager);
    // One frame passes between collecting and contact, so the level's per-frame checks have seen
    // the new counts.
    f.game->RunFrames(1);
    // This flag has no tag and is known by its name. The test of the second contact below uses the
    // "Finish" tag instead, so both ways of recognising a flag are covered.
    sk::Collider& flag = f.Volume("PointArriver", "Untagged");
    f.manager->TxtInfoGame->text.clear();
    std::string info;
    f.InFrame([&] {
        f.perso->OnTriggerEnter(flag);
        // Read right after the contact and inside the same frame, before later updates can replace
        // the text.
        info = f.Info();
    });
    EXPECT_EQ(info == "Warning.. Pickup coins and go to arrival point !", c.warns) << info;
    EXPECT_EQ(f.Finished(), c.wins);
    EXPECT_EQ(f.State().PlayerWinner, c.wins);
    if (!c.wins) {
        EXPECT_FALSE(f.perso->Gagner);
    }
}

// In a pure stars level the flag is ignored, while a stars-then-flag level with 1 of 2 stars warns
// and with 2 of 2 wins. A basket with 1 of 2 bananas blocks the win too, but without the message
// about coins.
const std::vector<FlagCase> kFlags = {
    {"plainFlag", [](ParametreLevels& p) { p.Point_arriver = true; }, nullptr, true, false},
    {"timedFlag", [](ParametreLevels& p) { p.CR_PA = true; }, nullptr, true, false},
    {"starsLevelIgnoresFlag", [](ParametreLevels& p) { p.stars = true; p._NbStars = 2; }, nullptr, false, false},
    {"starsThenFlagTooEarly", [](ParametreLevels& p) { p.PA_Stars = true; p._NbStars = 2; },
     [](GestionneurOnePlayer& m) { m.UpNombreStarsRecolter(false); }, false, true},
    {"starsThenFlagAllStars", [](ParametreLevels& p) { p.PA_Stars = true; p._NbStars = 2; },
     [](GestionneurOnePlayer& m) { m.starsRecolter = 2; }, true, false},
    {"timedStarsThenFlagTooEarly", [](ParametreLevels& p) { p.CR_PA_Stars = true; p._NbStars = 1; }, nullptr, false, true},
    {"basketOneBananaMissing",
     [](ParametreLevels& p) { p.Point_arriver = p.Panier = p.Banane = true; p.Nb_Banane = 2; },
     [](GestionneurOnePlayer& m) { m.nombre_Banane = 1; }, false, false},
    {"basketComplete",
     [](ParametreLevels& p) { p.Point_arriver = p.Panier = p.Banane = true; p.Nb_Banane = 2; },
     [](GestionneurOnePlayer& m) { m.nombre_Banane = 2; }, true, false},
};
INSTANTIATE_TEST_SUITE_P(Contact, FlagRule, ::testing::ValuesIn(kFlags),
                         [](const auto& i) { return std::string(i.param.name); });

// The first of two stars must change nothing on screen. The second sets etatPiece and brings up
// the destination sign and the finder arrow, yet the level stays open until the flag is touched.
TEST(ContactFlag, PaStarsShowsTheWayToTheFlagWhenTheLastStarIsTaken) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.PA_Stars = p.StarsLvl = true;
        p._NbStars = 2;
    }));
    GestionCamera* stage = f.World().FindObjectOfType<GestionCamera>(true);
    f.manager->UpNombreStarsRecolter(false);
    f.game->RunFrames(1);
    EXPECT_FALSE(f.manager->DestinationAfficher);
    EXPECT_FALSE(f.perso->etatPiece);
    EXPECT_FALSE(stage->ImgGOTO->gameObject().activeSelf());
    f.manager->UpNombreStarsRecolter(false);
    f.game->RunFrames(1);
    EXPECT_TRUE(f.perso->etatPiece);
    EXPECT_TRUE(f.manager->DestinationAfficher);
    EXPECT_TRUE(stage->ImgGOTO->gameObject().activeSelf());
    EXPECT_TRUE(stage->FlecheFinder->gameObject().activeSelf());
    EXPECT_FALSE(f.Finished()) << "the stars alone do not end a stars-then-flag level";
}

// Both contacts happen in the same frame, so no update separates them and the first one must
// already have set Gagner. Without that guard indexLevel would rise by two.
TEST(ContactFlag, SecondFlagContactAfterTheWinDoesNothing) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }));
    sk::Collider& flag = f.Volume("Arrival", "Finish");
    int levelBefore = f.State().indexLevel;
    // The level counts as the furthest one, so that the win moves indexLevel and a double win
    // would show there.
    f.State().playingMaxLevel = true;
    f.InFrame([&] {
        f.perso->OnTriggerEnter(flag);
        EXPECT_TRUE(f.perso->Gagner);
        f.perso->OnTriggerEnter(flag);
    });
    EXPECT_TRUE(f.Finished());
    EXPECT_EQ(f.State().indexLevel, levelBefore + 1) << "the furthest level advanced once";
}

struct CarCase {
    const char* name;
    float gap;
    int livesLost;
};

class CarHits : public ::testing::TestWithParam<CarCase> {};

// The first hit costs one of the three lives and starts the grace. A second hit 1.9 s later is
// still free and leaves 2 lives; after 2.2 s it counts and leaves 1.
TEST_P(CarHits, SecondHitCountsOnlyAfterTheGrace) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }));
    sk::Collider& car = f.Volume("Car", "CarCollisionPierre");
    f.perso->OnTriggerEnter(car);
    f.game->RunFor(GetParam().gap);
    f.perso->OnTriggerEnter(car);
    // The frame lets the effects of the second contact settle before the lives are read.
    f.game->RunFrames(1);
    EXPECT_EQ(static_cast<int>(f.manager->Vie), 3 - GetParam().livesLost);
}

const std::vector<CarCase> kCars = {
    {"withinOneSecond", 0.5f, 1},
    {"justBeforeTwoSeconds", 1.9f, 1},
    {"afterTwoSeconds", 2.2f, 2},
};
INSTANTIATE_TEST_SUITE_P(Contact, CarHits, ::testing::ValuesIn(kCars),
                         [](const auto& i) { return std::string(i.param.name); });

// Being untouchable does not help against the sea when no life is left. The lose panel is detected
// through the time scale, which drops to 0 when the game is stopped.
TEST(ContactSea, WithNoLifeLeftTheSeaOpensTheLosePanelEvenWhenUntouchable) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.Point_arriver = true;
        p.Nb_LifeLvl = 0;
    }));
    f.perso->Intouchable = true;
    f.perso->OnTriggerEnter(f.Volume("Lake", "Ocean"));
    f.game->RunFrames(2);
    EXPECT_EQ(f.World().time().timeScale(), 0.0f);
}

// The capsule and the body volume both touch the water: the fall still costs one life.
TEST(ContactSea, FallingIntoTheLakeCostsOneLife) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.Point_arriver = true;
        p.Nb_LifeLvl = 3;
    }));
    // Lives are compared with the count at the start, so the test holds whatever the level gave.
    const int before = static_cast<int>(f.manager->Vie);
    sk::GameObject* lake = f.World().Find("Lake");
    ASSERT_NE(lake, nullptr);
    // Beside the course, where nothing stands between the character and the water.
    f.hero->transform.SetPosition(lake->transform.position() + glm::vec3(40.0f, 1.5f, 0.0f));
    // Waits for the first life to go, at most 3 s, so the exact moment of the splash does not
    // matter.
    ASSERT_TRUE(f.game->RunUntil([&] { return static_cast<int>(f.manager->Vie) < before; }, 3.0))
        << "the character never reached the water";
    // The second volume may touch the water some frames after the first. Half a second more at
    // sixty frames a second gives a wrongly counted second fall time to show.
    f.game->RunFrames(30);
    EXPECT_EQ(static_cast<int>(f.manager->Vie), before - 1);
}

// Lives go from the starting 3 to 4, so the start value is no upper limit. The pickup must be
// destroyed and leave its particle object at the place where it lay.
TEST(ContactLife, LifePickupRaisesLivesAboveTheStartAndGoes) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }));
    sk::Collider& life = f.Volume("Life", "Vie");
    life.gameObject().transform.SetPosition({5.0f, 1.0f, 7.0f});
    auto* fx = life.gameObject().AddComponent<AnimeAfterGet>();
    fx->ParticleAnime = sk::TemplateRef{"Life_P"};
    // The reference becomes empty when the object is destroyed; a raw pointer could not be tested
    // after that.
    sk::Ref<sk::GameObject> pickup(&life.gameObject());
    auto* cp = f.hero->GetComponent<ColliderPlayer>();
    ASSERT_NE(cp, nullptr);
    cp->OnTriggerEnter(life);
    f.game->RunFrames(1);
    EXPECT_EQ(static_cast<int>(f.manager->Vie), 4);
    EXPECT_EQ(f.manager->TxtVie->text, "4");
    EXPECT_FALSE(pickup);
    sk::GameObject* burst = f.World().Find("Life_P");
    ASSERT_NE(burst, nullptr) << "the pickup leaves its burst";
    EXPECT_NEAR(glm::distance(burst->transform.position(), glm::vec3(5.0f, 1.0f, 7.0f)), 0.0f, 1e-4f);
}

// Fruit in reach shows the destroy button; leaving the reach drops it from the list a frame
// later; the button smashes what is still in reach.
TEST(ContactFruit, ReachListShowsTheButtonAndTheButtonSmashesWhatIsInReach) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }));
    auto* cp = f.hero->GetComponent<ColliderPlayer>();
    ButtonEvent* buttons = f.World().FindObjectOfType<ButtonEvent>(true);
    ASSERT_TRUE(cp->BtnDestructFruit);
    // The fruits lie 60 units apart, and the check after the first frame confirms that neither is
    // in reach by itself. The reach list is then driven by direct calls alone.
    sk::GameObject* near = f.World().Instantiate("Pomme", {30.0f, 0.0f, 30.0f});
    sk::GameObject* gone = f.World().Instantiate("Pomme", {-30.0f, 0.0f, 30.0f});
    ASSERT_TRUE(near && gone);
    // These references tell later which fruit was destroyed, without touching an object that may
    // be gone.
    sk::Ref<sk::GameObject> nearRef(near), goneRef(gone);
    sk::Collider& nearVol = *near->GetComponent<sk::Collider>();
    sk::Collider& goneVol = *gone->GetComponent<sk::Collider>();
    f.game->RunFrames(1);
    EXPECT_FALSE(cp->BtnDestructFruit->activeSelf());
    // Three stay contacts for two fruits must give two entries, since contacts repeat for as long
    // as a fruit is in reach. A duplicate would keep the button on after its fruit had left.
    f.InFrame([&] {
        cp->OnTriggerStay(nearVol);
        cp->OnTriggerStay(goneVol);
        cp->OnTriggerStay(nearVol);   // already listed
    });
    EXPECT_EQ(cp->GO.size(), 2u);
    EXPECT_TRUE(cp->BtnDestructFruit->activeSelf());
    f.InFrame([&] { cp->OnTriggerExit(goneVol); });
    EXPECT_EQ(cp->GO.size(), 1u) << "the fruit that left is cleaned up";
    f.InFrame([&] { buttons->DestroyFruits(); });
    // Two frames leave time for the destruction to finish and for the list and the button to
    // follow.
    f.game->RunFrames(2);
    EXPECT_FALSE(nearRef) << "the fruit in reach was smashed";
    EXPECT_TRUE(goneRef) << "the fruit out of reach stays";
    EXPECT_FALSE(cp->BtnDestructFruit->activeSelf());
    // Smashing and collecting are separate paths, so a smashed fruit must not count towards a
    // basket goal.
    EXPECT_EQ(f.manager->nombre_Pomme, 0) << "a smashed fruit is not collected";
}

}  // namespace
}  // namespace skarvel::test
