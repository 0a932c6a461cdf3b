// The character-choice scene: the card text, the carousel's wrap, the padlock and play button,
// the decor's random looks and the choice kept for the next level.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/GestionPlayers.h"
#include "levels/Menu.h"
#include "progression/ChangeSkin.h"
#include "progression/ChoixPerso.h"
#include "progression/PersonnageBloqueDebloquer.h"

namespace skarvel::test {
namespace {

// Exercises the character features from a plain text formatter up to a game stepped frame by
// frame. Case tables drive the formatting, unlock and wrap tests, while a fixture loads the real
// choice scene and finds the carousel in it. A test changes a component, lets frames run where the
// effect comes from an update, then reads the world or the store. The choice passes from the
// carousel or the menu picker into the store, and from there into the game state after a restart.
struct CardCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // hold no spaces or punctuation.
    const char* name;
    const char* object;
    float vitesse;
    const char* saut;
    const char* glisser;
    const char* expected;
};
class CharacterCard : public ::testing::TestWithParam<CardCase> {};

TEST_P(CharacterCard, ShowsTheUpperCaseNameAndRatingsEachOnItsLine) {
    const CardCase& c = GetParam();
    EXPECT_EQ(PersonnageBloqueDebloquer::CardText(c.object, c.vitesse, c.saut, c.glisser), c.expected);
}
// The whole speed 8.0 is expected as "80%" and 8.5 as "8.50%", so the two are not written alike.
// The name and both ratings are given in lower or mixed case to show that they come out in
// capitals.
INSTANTIATE_TEST_SUITE_P(Character, CharacterCard,
                         ::testing::Values(CardCase{"Lion", "lion", 8.0f, "high", "low",
                                                    "Name : LION\nSpeed : 80%\nJump : HIGH\nSlide : LOW"},
                                           CardCase{"HalfSpeed", "Vela", 8.5f, "Medium", "high",
                                                    "Name : VELA\nSpeed : 8.50%\nJump : MEDIUM\nSlide : HIGH"}),
                         [](auto& i) { return i.param.name; });

class CharacterScene : public ::testing::Test {
protected:
    // One frame lets the opening scene start before it is replaced, and another lets the loaded
    // scene start before it is inspected. A failed ASSERT here makes gtest skip the test body, so
    // the tests can use the carousel without checking it again.
    void SetUp() override {
        game.RunFrames(1);
        ASSERT_TRUE(game.LoadScene("ChoixPersonnage")) << game.loadError();
        game.RunFrames(1);
        carousel = game.World().FindObjectOfType<ChoixPerso>(true);
        ASSERT_NE(carousel, nullptr);
    }
    // Nothing is checked here: i must be inside the list, and the entry must carry the component.
    PersonnageBloqueDebloquer& Perso(int i) {
        return *carousel->ListePersonnages[i]->GetComponent<PersonnageBloqueDebloquer>();
    }
    // Goes through carousel->index, so after next() or back() it reads the card of the character
    // now shown.
    std::string Card() {
        return Perso(carousel->index).infoTxT->GetComponent<sk::Text>()->text;
    }
    HeadlessGame game;
    // Borrowed from the loaded scene, not owned. The test that moves on to the menu does not touch
    // it after the change.
    ChoixPerso* carousel = nullptr;
};

TEST_F(CharacterScene, TwoCharactersThatLookDifferentTheFirstShownWithItsCard) {
    ASSERT_EQ(carousel->ListePersonnages.size(), 2u);
    auto body = [&](int i) {
        return carousel->ListePersonnages[i]->GetComponentInChildren<sk::MeshRenderer>(true)->material.color;
    };
    EXPECT_NE(body(0), body(1));
    EXPECT_TRUE(carousel->ListePersonnages[0]->activeSelf());
    EXPECT_FALSE(carousel->ListePersonnages[1]->activeSelf());
    const auto& p = Perso(0);
    // The expected text is built by the same formatter from the character's own fields, so this
    // checks that the right character is wired to the card; the format itself is pinned by the
    // card cases.
    EXPECT_EQ(Card(), PersonnageBloqueDebloquer::CardText(carousel->ListePersonnages[0]->name, p.vitesse, p.saut,
                                                          p.glisser));
}

TEST_F(CharacterScene, APadlockedCharacterSwapsThePadlockAndPlayButtonInTheFrameItIsShown) {
    ASSERT_TRUE(Perso(0).Disponible);
    ASSERT_FALSE(Perso(1).Disponible);
    EXPECT_FALSE(carousel->Cadenat->activeSelf());
    EXPECT_TRUE(carousel->BtnPlay->activeSelf());
    // Moves from index 0 to the locked index 1. The padlock and the button are read after one more
    // frame, not straight after the call.
    carousel->next();
    game.RunFrames(1);
    EXPECT_TRUE(carousel->Cadenat->activeSelf());
    EXPECT_FALSE(carousel->BtnPlay->activeSelf());
    EXPECT_NE(Card().find("Name : VELA"), std::string::npos);
    carousel->Jouer();   // a locked character cannot be played
    game.RunFrames(1);
    EXPECT_EQ(game.ActiveScene(), "ChoixPersonnage");
    carousel->back();
    game.RunFrames(1);
    EXPECT_FALSE(carousel->Cadenat->activeSelf());
    EXPECT_TRUE(carousel->BtnPlay->activeSelf());
}

TEST_F(CharacterScene, PlayingAnAvailableCharacterKeepsItAndGoesBackToTheMenu) {
    // This is the character's own index, separate from the carousel's position, and the value the
    // store is compared with below.
    Perso(0).index = 0;
    carousel->Jouer();
    game.RunFrames(2);
    EXPECT_EQ(game.ActiveScene(), "Menu");
    EXPECT_EQ(game.Store().GetInt("Personnage"), 0);
}

TEST_F(CharacterScene, TheDecorWalkersWearOneOfTheFirstThreeLooks) {
    auto skins = game.World().FindObjectsOfType<ChangeSkin>(true);
    // Without this check an empty list would let the loop pass with nothing tested.
    ASSERT_FALSE(skins.empty());
    for (ChangeSkin* s : skins) {
        // The size and range checks come first and are fatal, so the lookup skin[chosen()] below
        // stays inside the list.
        ASSERT_GE(s->skin.size(), 3u);
        ASSERT_GE(s->chosen(), 0);
        ASSERT_LT(s->chosen(), 3);
        EXPECT_EQ(s->mesh->material, s->skin[s->chosen()]);
    }
}

// The menu's own two-character picker: the second character opens past level index 34.
struct UnlockCase {
    const char* name;
    int level;
    // Expected both in the store after the picker closes and in the game state after the restart.
    int chosen;
};
class CharacterUnlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(CharacterUnlock, TheSecondCharacterIsChosenOnlyOnceUnlockedAndIsKeptForTheLevels) {
    HeadlessOptions o;
    // Level is the one saved value that changes between the cases: with 34 the choice must stay at
    // 0, with 35 it must become 1.
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"CalendarShow", 1}, {"Level", GetParam().level}};
    HeadlessGame game(o);
    game.RunFrames(1);
    auto* menu = game.World().FindObjectOfType<Menu>(true);
    auto* picker = game.World().FindObjectOfType<GestionPlayers>(true);
    ASSERT_TRUE(menu && picker);
    menu->ActiveSelectPersonnage();
    picker->NextPlayer(nullptr);
    // The stored choice is read once the picker has been closed, following the order a player
    // would go through.
    menu->HideSelectPersonnage();
    EXPECT_EQ(game.Store().GetInt("Personnage"), GetParam().chosen);
    // Restarting and running a frame shows that the choice comes back from the store and not from
    // memory. The state is fetched afterwards, and menu and picker are not used past this point.
    game.Restart();
    game.RunFrames(1);
    GestionGame& g = game.State();
    EXPECT_EQ(g.Index_joueur, GetParam().chosen);
    ASSERT_EQ(g.personnage.size(), 2u) << "both characters can be spawned in a level";
    sk::GameObject* hero = game.World().Instantiate(g.personnage[g.Index_joueur]);
    ASSERT_NE(hero, nullptr);
}
INSTANTIATE_TEST_SUITE_P(Character, CharacterUnlock,
                         ::testing::Values(UnlockCase{"Level34StaysOnTheFirst", 34, 0},
                                           UnlockCase{"Level35TakesTheSecond", 35, 1}),
                         [](auto& i) { return i.param.name; });

TEST(CharacterLooks, TheTwoLevelCharactersLookDifferent) {
    HeadlessGame game;
    game.RunFrames(1);
    GestionGame& g = game.State();
    ASSERT_EQ(g.personnage.size(), 2u);
    // Collects the colours of all the mesh renderers under a fresh copy. Comparing the vectors
    // also compares their length and order, so one differing part is enough.
    auto look = [&](int i) {
        std::vector<sk::Color> colors;
        // The index spaces the copies out: the first stands at x = 0, the second at x = 10.
        sk::GameObject* c = game.World().Instantiate(g.personnage[i], glm::vec3(10.0f * i, 0, 0));
        for (auto* m : c->GetComponentsInChildren<sk::MeshRenderer>(true)) colors.push_back(m->material.color);
        return colors;
    };
    EXPECT_NE(look(0), look(1));
}

// A carousel of five built in code.
struct WrapCase {
    const char* name;
    int start;
    bool forward;
    int expected;
};
class CarouselWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CarouselWrap, WrapsRoundAtBothEnds) {
    HeadlessOptions o;
    o.scene = "";
    HeadlessGame game(o);
    sk::World& w = game.World();
    auto* info = w.CreateObject("Info")->AddComponent<sk::Text>();
    auto* carousel = w.CreateObject("Carousel")->AddComponent<ChoixPerso>();
    // Emptied first so that the list holds exactly the five characters added below, and list
    // positions match the numbers in their names.
    carousel->ListePersonnages.clear();
    for (int i = 0; i < 5; ++i) {
        sk::GameObject* c = w.CreateObject("perso" + std::to_string(i));
        auto* p = c->AddComponent<PersonnageBloqueDebloquer>();
        p->Disponible = true;
        // All five share one text object, so the card shows whichever character wrote to it last.
        p->infoTxT.Reset(&info->gameObject());
        // The active character must agree with the start index set below, as it would in a running
        // carousel.
        c->SetActive(i == GetParam().start);
        carousel->ListePersonnages.emplace_back(c);
    }
    carousel->index = GetParam().start;
    game.RunFrames(1);
    if (GetParam().forward) carousel->next();
    else carousel->back();
    // No frame runs between the move and these checks, so the index, the active flags and the card
    // text must all change inside next() or back().
    EXPECT_EQ(carousel->index, GetParam().expected);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(carousel->ListePersonnages[i]->activeSelf(), i == GetParam().expected) << i;
    // "Name : PERSO" is 12 characters long and the digit makes 13, so this works for single-digit
    // indexes.
    EXPECT_EQ(info->text.substr(0, 13), "Name : PERSO" + std::to_string(GetParam().expected));
}
// With five entries the last index is 4, so next from 4 gives 0 and back from 0 gives 4. The
// middle cases show plain steps of one.
INSTANTIATE_TEST_SUITE_P(Character, CarouselWrap,
                         ::testing::Values(WrapCase{"NextFromTheFifth", 4, true, 0},
                                           WrapCase{"BackFromTheFirst", 0, false, 4},
                                           WrapCase{"NextInTheMiddle", 2, true, 3},
                                           WrapCase{"BackInTheMiddle", 2, false, 1}),
                         [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace skarvel::test
