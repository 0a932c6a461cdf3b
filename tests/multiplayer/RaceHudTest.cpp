// The race overview in the real "MainGame": one panel per racer in the room's order with the
// sections the level asks for, counters following what every device publishes (red lives at 0,
// green collections when complete), a leaver's panel gone, and nothing of it outside a race.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/PngCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "multiplayer/GameConstantes.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "multiplayer/PanelPlayer.h"
#include "multiplayer/PlayerViewInGame.h"
#include "RaceHudRoom.h"

namespace skarvel::test {
namespace {

// The setter runs last, so a case can override any of these defaults as well as add its sections.
// The 3 lives set here are the "3" that the panel tests expect before anything is published.
LevelPtr Level(const std::function<void(ParametreLevels&)>& set) {
    auto l = std::make_shared<ParametreLevels>();
    l->Level = "A1";
    l->Multijoueur = true;
    l->Nb_LifeLvl = 3;
    l->decompte = 60;
    l->decompteGeneral = 120;
    set(*l);
    return l;
}

// Every section: a flag, 5 stars, baskets with 4 apples and 6 bananas.
LevelPtr FullLevel() {
    // The three totals differ on purpose of telling them apart: 5 stars, 4 apples, 6 bananas. A
    // counter compared with the wrong total then gets the wrong colour, as with 4 bananas, which
    // equals the apple total but is 2 short of its own.
    return Level([](ParametreLevels& p) {
        p.PA_Stars = p.StarsLvl = true;
        p._NbStars = 5;
        p.Panier = p.Pomme = p.Banane = true;
        p.nombrePanier = 2;
        p.Nb_Pomme = 4;
        p.Nb_Banane = 6;
    });
}

class RaceHud : public ::testing::Test {
protected:
    // Builds the game, puts the level and the race flag in its state, loads the scene and keeps
    // the view for the tests. It returns void because the ASSERT macros need a void function.
    void Open(const LevelPtr& level, bool race = true, bool withPhoto = false) {
        HeadlessOptions o;
        o.network = &room;
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}};
        game = std::make_unique<HeadlessGame>(o);
        // The photo is written into the game's own folder before the first frame, so it is already
        // there when the panels are made.
        if (withPhoto) {
            sk::Picture pic(320, 320, sk::Color{0.9f, 0.5f, 0.1f, 1.0f});
            std::string err;
            ASSERT_TRUE(sk::PngCodec::Write(game->folder() + "/me.png", pic, err)) << err;
        }
        game->RunFrames(1);
        // Level and race flag go in before LoadScene, because the panels made during loading
        // depend on both. With the flag false, the same level gives no panels.
        game->State().Actuel_Level = level;
        game->State().Multijoueur = race;
        ASSERT_TRUE(game->LoadScene("MainGame")) << game->World().scenes().lastError();
        game->RunFrames(3);
        // The true argument lets the search return an inactive object too. Outside a race the
        // view's object is inactive, and that test still needs the pointer to check it.
        view = game->World().FindObjectOfType<PlayerViewInGame>(true);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the flag is cleared while
        // the game still exists. Both pointers are tested because a test may stop before the game
        // or its state is there.
        if (game && game->FindState()) game->State().Multijoueur = false;
    }
    PanelPlayer* Panel(int actor) { return view->Panel(actor); }
    // An empty reference counts as hidden. activeInHierarchy also takes the parents into account,
    // so a section under an inactive parent is hidden even if its own flag is on.
    static bool Shown(const sk::Ref<sk::GameObject>& o) { return o && o->activeInHierarchy(); }

    // Members are destroyed in reverse order of declaration, so this must stay above game, which
    // gets a pointer to the room through its options.
    RaceHudRoom room{3, 3};   // outlives the game
    std::unique_ptr<HeadlessGame> game;
    PlayerViewInGame* view = nullptr;
};

// One level set-up and the sections it must show. The three flags are expectations and are not
// passed to the game.
struct SectionCase {
    const char* name;
    std::function<void(ParametreLevels&)> set;
    bool stars, apples, bananas;
};

class Sections : public RaceHud, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(Sections, EveryRacerHasAPanelWithTheSectionsTheLevelAsksFor) {
    const SectionCase& c = GetParam();
    Open(Level(c.set));
    ASSERT_EQ(view->playerListEntries.size(), 3u);
    // Panels follow the room's order under the overview.
    std::vector<sk::GameObject*> children;
    // The children are copied in transform order, so their positions can be compared with the
    // room's order below.
    for (sk::Transform* t : view->transform().children()) children.push_back(&t->gameObject());
    ASSERT_EQ(children.size(), 3u);
    for (int actor = 1; actor <= 3; ++actor) {
        PanelPlayer* p = Panel(actor);
        ASSERT_NE(p, nullptr) << actor;
        // Actor numbers start at 1 and the children at 0, so actor 2 must own children[1].
        EXPECT_EQ(&p->gameObject(), children[actor - 1]);
        EXPECT_EQ(p->transform().localScale, glm::vec3(1.0f));
        EXPECT_EQ(p->TxtVie->text, "3");
        EXPECT_TRUE(Shown(p->Vie));
        EXPECT_EQ(Shown(p->Stars), c.stars);
        EXPECT_EQ(Shown(p->Pomme), c.apples);
        EXPECT_EQ(Shown(p->Banane), c.bananas);
        // A section's counter is read just when the section is expected. For a hidden one, the
        // visibility check above is the whole test.
        if (c.stars) {
            EXPECT_EQ(p->TxtStars->text, "0");
        }
        if (c.apples) {
            EXPECT_EQ(p->TxtPomme->text, "0");
        }
        if (c.bananas) {
            EXPECT_EQ(p->TxtBanane->text, "0");
        }
        EXPECT_EQ(p->ImgProfil->sprite.name, "person") << "no picture file: the default stays";
    }
}

// The last case fixes the rule for fruit: apples need Panier and Pomme together, bananas Panier
// and Banane. Pomme and Banane without Panier show neither section.
const std::vector<SectionCase> kSections = {
    {"flagOnly", [](ParametreLevels& p) { p.Point_arriver = true; }, false, false, false},
    {"stars", [](ParametreLevels& p) { p.stars = p.StarsLvl = true; p._NbStars = 5; }, true, false, false},
    {"basketsOfBoth", [](ParametreLevels& p) { p.Point_arriver = p.Panier = p.Pomme = p.Banane = true; }, false, true, true},
    {"basketsOfApples", [](ParametreLevels& p) { p.Point_arriver = p.Panier = p.Pomme = true; }, false, true, false},
    {"fruitWithoutBaskets", [](ParametreLevels& p) { p.Point_arriver = p.Pomme = p.Banane = true; }, false, false, false},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(RaceHud, Sections, ::testing::ValuesIn(kSections),
                         [](const auto& i) { return std::string(i.param.name); });

struct CounterCase {
    const char* name;
    const char* key;
    int value;
    bool highlighted;   // red lives, green collections
};

class Counters : public RaceHud, public ::testing::WithParamInterface<CounterCase> {};

// The change is published for player 2, and the test then looks at that player's panel and at
// player 3's, so a counter written to the wrong panel is caught.
TEST_P(Counters, AnotherRacersPublishedCounterShowsOnItsPanelAndColours) {
    const CounterCase& c = GetParam();
    Open(FullLevel());
    room.Publish(2, {{c.key, c.value}});
    PanelPlayer* p = Panel(2);
    ASSERT_NE(p, nullptr);
    const std::string key = c.key;
    // Three keys are matched by name and any other falls through to the bananas, so a case with a
    // new key needs its own branch here.
    sk::Text* txt = key == "Vie" ? p->TxtVie.get() : key == "Stars" ? p->TxtStars.get()
                    : key == "Pomme" ? p->TxtPomme.get() : p->TxtBanane.get();
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->text, std::to_string(c.value));
    // Lives are marked at zero and the collections at their total, hence two mark colours. The
    // unmarked state is normalColor for both.
    const sk::Color mark = key == "Vie" ? view->redColor : view->greenColor;
    EXPECT_EQ(txt->color, c.highlighted ? mark : view->normalColor);
    // The other panels keep their own counts.
    EXPECT_EQ(Panel(3)->TxtVie->text, "3");
    EXPECT_EQ(Panel(3)->TxtVie->color, view->normalColor);
}

// The cases sit on both sides of each limit in FullLevel: 5 of 5 stars is green and 4 of 5 plain,
// 0 lives is red and 2 plain.
const std::vector<CounterCase> kCounters = {
    {"noLivesLeftIsRed", "Vie", 0, true},      {"livesLeftStayPlain", "Vie", 2, false},
    {"allStarsIsGreen", "Stars", 5, true},     {"oneStarShortStaysPlain", "Stars", 4, false},
    {"allApplesIsGreen", "Pomme", 4, true},    {"someApplesStayPlain", "Pomme", 1, false},
    {"allBananasIsGreen", "Banane", 6, true},  {"applesCountDoesNotMarkBananas", "Banane", 4, false},
};

INSTANTIATE_TEST_SUITE_P(RaceHud, Counters, ::testing::ValuesIn(kCounters),
                         [](const auto& i) { return std::string(i.param.name); });

// The second change carries no counter, yet the panel must show 1 life and 2 stars afterwards. The
// third carries lives alone, and the 2 stars must survive it.
TEST_F(RaceHud, AnyChangeRereadsEveryCounterOfThatPlayer) {
    Open(FullLevel());
    room.Publish(3, {{"Vie", 1}, {"Stars", 2}});
    // A change of some other key still shows what the player has now.
    room.Publish(3, {{"PlayerLoadedLevel", true}});
    EXPECT_EQ(Panel(3)->TxtVie->text, "1");
    EXPECT_EQ(Panel(3)->TxtStars->text, "2");
    room.Publish(3, {{"Vie", 0}});
    EXPECT_EQ(Panel(3)->TxtVie->color, view->redColor);
    EXPECT_EQ(Panel(3)->TxtStars->text, "2");
}

TEST_F(RaceHud, ThisDevicesOwnCountersReachItsPanelThroughTheRoom) {
    Open(FullLevel());
    auto* race = game->World().FindObjectOfType<GestionneurMultiplayer>();
    ASSERT_NE(race, nullptr) << "the race manager is on in a race";
    // SetVie takes a difference and not a new value, so subtracting the current lives gives 0
    // whatever the race started with.
    race->SetVie(-race->vie);
    // Five pickups of one star reach the total of 5 in FullLevel, which is what turns the counter
    // green.
    for (int i = 0; i < 5; ++i) race->SetStarsRecolter(1);
    EXPECT_EQ(Panel(1)->TxtVie->text, "0");
    EXPECT_EQ(Panel(1)->TxtVie->color, view->redColor);
    EXPECT_EQ(Panel(1)->TxtStars->text, "5");
    EXPECT_EQ(Panel(1)->TxtStars->color, view->greenColor);
    EXPECT_EQ(Panel(2)->TxtVie->text, "3");
}

TEST_F(RaceHud, ARacerWhoLeavesLosesItsPanelAndTheOthersStay) {
    Open(FullLevel());
    // The reference is taken while the panel exists. It turns false once the object is destroyed,
    // which a plain pointer could not tell.
    sk::Ref<sk::GameObject> leaving(&Panel(2)->gameObject());
    room.Leave(2);
    // A frame passes before the check, so that the removal can take effect.
    game->RunFrames(1);
    EXPECT_FALSE(leaving);
    // The entry must go from the map together with the object, or a later lookup of player 2 would
    // find a destroyed panel.
    EXPECT_EQ(view->playerListEntries.count(2), 0u);
    EXPECT_NE(Panel(1), nullptr);
    EXPECT_NE(Panel(3), nullptr);
    room.Publish(3, {{"Vie", 2}});   // the rest still follow
    EXPECT_EQ(Panel(3)->TxtVie->text, "2");
}

TEST_F(RaceHud, EveryPanelShowsThePlayersOwnPictureCorner) {
    Open(FullLevel(), true, true);
    for (int actor = 1; actor <= 3; ++actor) {
        const std::string name = Panel(actor)->ImgProfil->sprite.name;
        ASSERT_NE(name, "person");
        sk::Picture shown;
        // The sprite's name is enough to build the picture again, so the test checks its size
        // without drawing the scene. The photo is 320 by 320 and the sprite must come out at 256
        // by 256.
        ASSERT_TRUE(sk::PictureGenerator::Generate(name, shown)) << name;
        EXPECT_EQ(shown.width, 256);
        EXPECT_EQ(shown.height, 256);
    }
}

// The level is complete and asks for every section, so the race flag alone is what keeps the
// panels away.
TEST_F(RaceHud, OutsideARaceNoPanelIsMade) {
    Open(FullLevel(), false);
    EXPECT_TRUE(view->playerListEntries.empty());
    EXPECT_FALSE(view->gameObject().activeInHierarchy());
}

struct ColorCase {
    int choice;
    sk::Color color;
};

class ColourTable : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColourTable, EachChoiceHasItsColourAndAnyOtherIsBlack) {
    EXPECT_EQ(GameConstantes::GetColor(GetParam().choice), GetParam().color);
}

// Choices 0 to 7 have their own colour. 8 and -1 lie just outside on either side and must both
// give black.
const std::vector<ColorCase> kColours = {
    {0, sk::Color::Red()},   {1, sk::Color::Green()},          {2, {0, 0, 1, 1}},       {3, sk::Color::Yellow()},
    {4, {0, 1, 1, 1}},       {5, {0.5f, 0.5f, 0.5f, 1}},       {6, {1, 0, 1, 1}},       {7, sk::Color::White()},
    {8, sk::Color::Black()}, {-1, sk::Color::Black()},
};

INSTANTIATE_TEST_SUITE_P(RaceHud, ColourTable, ::testing::ValuesIn(kColours));

}  // namespace
}  // namespace skarvel::test
