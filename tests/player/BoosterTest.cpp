// The booster keeper: stock changes and their counters, the challenge cards, a cube's life.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/MessageDefis.h"
#include "player/PlayFixture.h"

namespace skarvel::test {
namespace {

// Plays real levels through the play fixture and checks the booster keeper from the outside, by
// the texts and pictures it puts on screen and the state it changes. The card tests set a level's
// goals, run the game frame by frame and note each challenge card when it first appears, then
// compare order, content and spacing. The stock tests call the keeper's add and remove methods
// directly and compare the stored numbers with the counters.
struct Card {
    std::string picture;
    std::string text;
    double at;
};

// One level setup with the cards it must produce, in the order they appear. An empty text is
// expected for a goal without a number.
struct CardCase {
    const char* name;
    std::function<void(ParametreLevels&)> level;
    std::vector<std::pair<std::string, std::string>> cards;   // picture, text
};

class Cards : public ::testing::TestWithParam<CardCase> {};

TEST_P(Cards, ComeInOrderTwoSecondsApart) {
    PlayLevelFixture f;
    f.Open(PlayLevel(GetParam().level), false);
    GestionneurBooster* booster = f.World().FindObjectOfType<GestionneurBooster>(true);
    GestionCamera* stage = f.World().FindObjectOfType<GestionCamera>(true);
    ASSERT_NE(booster, nullptr);
    ASSERT_NE(stage, nullptr);
    std::vector<Card> seen;
    // These references turn empty once their object is destroyed, which is how the end of the test
    // can tell that each card has gone.
    std::vector<sk::Ref<sk::GameObject>> known;
    bool asked = false;
    int framesSinceFloor = 0;
    // Five cards two seconds apart need 8 s, and the last one lives 3 s more. At 60 frames per
    // second the loop covers 16 s, which leaves room for the level to load.
    for (int i = 0; i < 60 * 16; ++i) {
        for (MessageDefis* m : f.World().FindObjectsOfType<MessageDefis>()) {
            bool old = false;
            // A card stays in the scene for many frames, so it is recorded only the first time it
            // is seen; its time is that of the first frame it was found in.
            for (auto& k : known) old = old || k.get() == &m->gameObject();
            if (old) continue;
            known.emplace_back(&m->gameObject());
            seen.push_back({m->imageMessageDefis->sprite.name, m->txtMessageDefis->text, f.World().time().time});
        }
        // The floor's bonus manager reports in and the cards start; a floor without one is
        // stood in for here.
        if (stage->floorLoaded() && ++framesSinceFloor == 3 && !booster->GestionBonus && !asked && seen.empty()) {
            asked = true;
            booster->Starting(nullptr);
            // Goes back to the search without running a frame, so a card made by Starting is noted
            // at the present time.
            continue;
        }
        f.game->RunFrames(1);
    }
    // Stops here when the counts differ, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(seen.size(), GetParam().cards.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].picture, GetParam().cards[i].first) << "card " << i;
        EXPECT_EQ(seen[i].text, GetParam().cards[i].second) << "card " << i;
        if (i > 0) {
            // The allowance of 0.05 s is three frames at 60 per second, since cards are only
            // looked for once per frame.
            EXPECT_NEAR(seen[i].at - seen[i - 1].at, 2.0, 0.05) << "card " << i;
        }
    }
    for (auto& k : known) EXPECT_FALSE(k) << "a card removes itself after 3 s";
}

const std::vector<CardCase> kCards = {
    {"starsAndClock", [](ParametreLevels& p) { p.stars = p.StarsLvl = p.ChronoLvl = true; p._NbStars = 4; p.decompte = 90; },
     {{"star", "4"}, {"clock", "90"}}},
    {"everything",
     [](ParametreLevels& p) {
         // Six goals are switched on but five cards are expected: Panier brings none of its own.
         p.PA_Stars = p.StarsLvl = p.Panier = p.Banane = p.Pomme = p.ChronoLvl = true;
         // The clock keeps its fraction, 45.5, whereas the whole number 90 in the case above is
         // shown without a decimal point.
         p._NbStars = 2; p.Nb_Banane = 3; p.Nb_Pomme = 5; p.decompte = 45.5f;
     },
     {{"flag", ""}, {"star", "2"}, {"banana", "3"}, {"apple", "5"}, {"clock", "45.5"}}},
    {"plainFlag", [](ParametreLevels& p) { p.Point_arriver = true; }, {{"flag", ""}}},
};
INSTANTIATE_TEST_SUITE_P(Booster, Cards, ::testing::ValuesIn(kCards),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(BoosterStock, RemovingFromAnEmptyStockStaysAtZero) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }));
    GestionneurBooster* booster = f.World().FindObjectOfType<GestionneurBooster>(true);
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(booster->TxtManget->text, "3") << "counters are written at launch";
    // Set behind the keeper's back, so the counter still reads 3 until the next call rewrites it.
    f.State().Magnet = 0;
    booster->RemoveMagnet(1);
    EXPECT_EQ(f.State().Magnet, 0);
    // The counter is rewritten even though the removal changed nothing, from the stale 3 to 0.
    EXPECT_EQ(booster->TxtManget->text, "0");
    // Starts from a stock of 3, so adding 2 gives 5 in the counter and in the saved value.
    booster->AddFind(2);
    EXPECT_EQ(booster->TxtFind->text, "5");
    EXPECT_EQ(f.game->Store().GetInt("Finder"), 5) << "stock changes are saved by the game state";
    booster->ActualiseTurbo();
    EXPECT_EQ(booster->TxtTurbo->text, "2");
}

TEST(BoosterStock, CubeLifeIsOneMoreLifeInTheLevel) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }));
    GestionneurBooster* booster = f.World().FindObjectOfType<GestionneurBooster>(true);
    // Kept for comparison: the extra life belongs to the level's manager, which goes from 3 to 4,
    // and must leave the crystals in the game state as they were.
    const int crystals = f.State().CristalDeVie;
    booster->AddLife(1);
    EXPECT_EQ(static_cast<int>(f.manager->Vie), 4);
    EXPECT_EQ(f.manager->TxtVie->text, "4");
    EXPECT_EQ(f.State().CristalDeVie, crystals);
}

}  // namespace
}  // namespace skarvel::test
