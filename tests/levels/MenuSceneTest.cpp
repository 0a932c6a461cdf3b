/*
 * Starts the real Menu scene without a window and checks how it is wired, what it shows from a
 * save and how its panels follow one another. Most tests call the methods of Menu and its helpers
 * directly, as the buttons would; the last one goes through the keyboard. Results are read in
 * three places: the objects Menu refers to, the long-lived GestionGame state and the store. Many
 * tests run a frame or two before they look, and waits in seconds cover what is timed. Restart
 * begins a new run on the same store, while LoadScene reloads the menu within the same run.
 */
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "levels/GestionPlayers.h"
#include "levels/QuitRequest.h"
#include "levels/QuitPrompt.h"
#include "levels/Tutoriel.h"
#include "progression/GestionneurJobs.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "services/DailyCalendar.h"

namespace skarvel::test {
namespace {

// An unbound reference counts as inactive, and so does an object whose parent is switched off. The
// activeSelf checks elsewhere in these tests look at the object's own flag alone.
bool Active(const sk::Ref<sk::GameObject>& o) { return o && o->activeInHierarchy(); }

// A reference that the scene fails to bind stays null and would only show up when some panel is
// opened, so all are checked here at once. The load error comes first, as a failed load would make
// every later check fail too. Each braced list holds pointers of one type, so a reference of
// another type needs its own check.
TEST(MenuScene, EveryPanelCounterAndSelectionPartIsBound) {
    HeadlessGame game;
    ASSERT_EQ(game.loadError(), "");
    Menu& m = TheMenu(game);
    for (auto* r : {&m.CanvasMenu, &m.CanvasSelectLevel, &m.PanelButton, &m.PanelShop, &m.CanvasCharacter, &m.CanvasUI,
                    &m.Tuto, &m.panelPlayers, &m.KitPlayers, &m.BtnParametre, &m.BtnReward, &m.rewardDay,
                    &m.LvlComingSoon, &m.imgNbEssai, &m.particle_NbEssai, &m.position, &m.ContentEtoile2})
        EXPECT_TRUE(r->get() != nullptr);
    for (auto* t : {&m.TxtKeys, &m.TxtPieces, &m.TxtGrade, &m.TxtQuantiteTurbo, &m.TxtQuantiteLife, &m.TxtQuantiteMagnet,
                    &m.TxtQuantiteFinder, &m.TxtQuantiteCubeM, &m.TxtNbEssai, &m.NiveauTxt, &m.txtCompteurNombreEssai,
                    &m.TxtNbEtoiles, &m.TxtInfoGame, &m.TxtErrorMulti})
        EXPECT_TRUE(t->get() != nullptr);
    EXPECT_TRUE(m.btnBoiteMagique && m.PanelCubeMagic && m.tutoScript && m.gestionPlayer);
    EXPECT_FALSE(m.GoBienvenu.name.empty());
    EXPECT_EQ(m.indicateur.size(), 7u);
    EXPECT_GE(m.etoileEtage.size(), 30u);
    EXPECT_NE(game.World().Find("Gestionneur"), nullptr);
    EXPECT_NE(game.World().FindWithTag("Reward"), nullptr);
}

// Gestionneur outlives scene loads, yet the Menu scene is where it is first found. Loading that
// scene again must therefore not leave a second one beside the survivor, or there would be two
// game states; the counts of 1 check this.
TEST(MenuScene, PersistentGestionneurCarriesTheLongLivedComponents) {
    HeadlessGame game;
    sk::GameObject* g = game.World().Find("Gestionneur");
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->GetComponent<GestionGame>(), nullptr);
    EXPECT_NE(g->GetComponent<GestionNiveau>(), nullptr);
    EXPECT_NE(g->GetComponent<LevelGame>(), nullptr);
    EXPECT_TRUE(game.World().SurvivesLoads(*g));
    // A second menu load keeps one of each.
    game.RunFrames(2);
    ASSERT_TRUE(game.LoadScene("Menu"));
    game.RunFrames(2);
    EXPECT_EQ(game.World().FindObjectsOfType<GestionGame>(true).size(), 1u);
    EXPECT_EQ(game.World().FindObjectsOfType<GestionNiveau>(true).size(), 1u);
}

// Two runs on one store. The first gives four attempts and marks the player as known, with the
// same NewPlayer value that SaveWith writes. The second must find that mark: no tutorial, the main
// buttons at once, and still four attempts rather than a second grant.
TEST(MenuScene, FirstLaunchGrantsAttemptsShowsTutorialAndHidesRewardButtons) {
    HeadlessGame game;
    game.RunFrames(2);
    Menu& m = TheMenu(game);
    EXPECT_EQ(game.State().nb_essai, 4);
    EXPECT_EQ(game.Store().GetInt("NbEssai"), 4);
    EXPECT_EQ(game.Store().GetInt("NewPlayer"), 1);
    EXPECT_TRUE(Active(m.Tuto));
    EXPECT_FALSE(Active(m.PanelButton));
    EXPECT_TRUE(m.BtnParametre->activeSelf()) << "the settings (and the keys they list) are there from the start";
    EXPECT_FALSE(m.BtnReward->activeSelf());

    game.Restart();
    game.RunFrames(2);
    // The restart builds a new Menu, so it is looked up again; the reference taken in the first
    // run must not be used from here on.
    Menu& again = TheMenu(game);
    EXPECT_EQ(game.State().nb_essai, 4);
    EXPECT_FALSE(Active(again.Tuto));
    EXPECT_TRUE(Active(again.PanelButton));
    // The buttons stay hidden until the welcome box has been given.
    EXPECT_FALSE(again.BtnReward->activeSelf());
}

// SaveWith sets BoxWelcome to 1, which is what the restarted player of the test before still
// lacks.
TEST(MenuScene, RewardButtonsShowOnceTheWelcomeBoxWasGiven) {
    HeadlessGame game(SaveWith(0));
    game.RunFrames(1);
    EXPECT_TRUE(TheMenu(game).BtnParametre->activeSelf());
    EXPECT_TRUE(TheMenu(game).BtnReward->activeSelf());
}

TEST(MenuScene, CountersAreFilledFromTheSave) {
    // The values differ, apart from Life and NbEssai, which are both 2, so a label bound to
    // another counter shows the wrong number and fails.
    HeadlessGame game(SaveWith(12, {{"Keys", 7}, {"Pieces", 1234}, {"Turbo", 3}, {"Life", 2}, {"Magnet", 5},
                                    {"Finder", 6}, {"CubeMagic", 1}, {"NbEssai", 2}}));
    game.RunFrames(1);
    Menu& m = TheMenu(game);
    EXPECT_EQ(m.TxtKeys->text, "7");
    EXPECT_EQ(m.TxtPieces->text, "1234");
    EXPECT_EQ(m.TxtQuantiteTurbo->text, "3");
    EXPECT_EQ(m.TxtQuantiteLife->text, "2");
    EXPECT_EQ(m.TxtQuantiteMagnet->text, "5");
    EXPECT_EQ(m.TxtQuantiteFinder->text, "6");
    EXPECT_EQ(m.TxtQuantiteCubeM->text, "1");
    EXPECT_EQ(m.TxtNbEssai->text, "2");
    EXPECT_FALSE(m.TxtGrade->text.empty());
    // Catalogue position 12 is the third level of floor B.
    EXPECT_EQ(m.NiveauTxt->text, "B3");
    EXPECT_TRUE(m.imgNbEssai->activeSelf());
}

// The limits close in on three seconds: nothing at 2.9, offered by 3.1. The stored flag is already
// 1 while the wait is still running, so it marks an offer under way, not a calendar that has been
// seen.
TEST(MenuScene, CalendarIsOfferedThreeSecondsAfterTheFirstMenuOfARun) {
    HeadlessGame game(SaveWith(0));
    // Looks the menu up at each call, because the load and the restart below replace it.
    auto offered = [&] { return TheMenu(game).calendarOffered(); };
    game.RunFor(2.9);
    EXPECT_FALSE(offered());
    EXPECT_EQ(game.Store().GetInt("CalendarShow"), 1);
    game.RunFor(0.2);
    EXPECT_TRUE(offered());
    ASSERT_NE(CalendarOf(game.World()), nullptr);
    EXPECT_TRUE(CalendarOf(game.World())->isShown());

    // Back to the menu in the same run: no second offer.
    ASSERT_TRUE(game.LoadScene("Menu"));
    // Longer than the three seconds an offer takes, so a second one would have shown itself by
    // now.
    game.RunFor(4.0);
    EXPECT_FALSE(offered());

    // A new run offers it again, even though the last run's flag was saved.
    game.Store().Save();
    game.Restart();
    game.RunFor(3.1);
    EXPECT_TRUE(offered());
}

// AffichePanel is the step back, and each call undoes one thing. The first closes the shop, the
// second leaves the selection, and only the third, on the bare menu, brings up the question.
// Quitting needs one more answer, on the prompt itself.
TEST(MenuScene, BackWithNothingOpenAsksBeforeQuittingAndQuitResetsTheCalendarFlag) {
    HeadlessGame game(SaveWith(0));
    game.RunFor(3.1);
    Menu& m = TheMenu(game);
    QuitRequest quit;
    // Gives the world a quit request the test can read, so that quitting shows as a flag.
    game.World().Provide<QuitRequest>(&quit);
    m.AfficheShop();
    m.AffichePanel();
    EXPECT_FALSE(QuitPrompt::Shown(game.World()));
    // The shop takes a moment to leave, so its own flag is read after the wait and not straight
    // after the call.
    game.RunFor(1.1);
    EXPECT_FALSE(m.PanelShop->activeSelf());
    m.LoadOfflineMode();
    m.AffichePanel();
    EXPECT_FALSE(QuitPrompt::Shown(game.World()));
    EXPECT_TRUE(m.CanvasMenu->activeSelf());
    m.AffichePanel();
    ASSERT_TRUE(QuitPrompt::Shown(game.World())) << "the bare menu asks first";
    EXPECT_FALSE(quit.requested);
    QuitPrompt::Shown(game.World())->Quit();
    EXPECT_TRUE(quit.requested);
    EXPECT_EQ(game.Store().GetInt("CalendarShow"), 0);
}

TEST(MenuScene, MagicCubeToggleTwiceRestoresTheButton) {
    HeadlessGame game(SaveWith(0, {{"CubeMagic", 2}}));
    game.RunFrames(1);
    Menu& m = TheMenu(game);
    sk::GameObject* btn = &m.btnBoiteMagique->gameObject();
    // A copy, taken before the first toggle, since the toggle changes the button's scale in place.
    const glm::vec3 before = btn->transform.localScale;
    m.SetCubeMagic(btn);
    EXPECT_TRUE(game.State().stageCubeMagic);
    // A scale of 1 becomes 1.2 and must return to 1. Were the second press to enlarge again, it
    // would reach 1.44. The small tolerance allows for float rounding.
    EXPECT_NEAR(btn->transform.localScale.x, before.x * 1.2f, 1e-5f);
    m.SetCubeMagic(btn);
    EXPECT_FALSE(game.State().stageCubeMagic);
    EXPECT_NEAR(btn->transform.localScale.x, before.x, 1e-5f);
}

// The save names no CubeMagic, so the player owns none and the toggle must leave the stage flag
// off.
TEST(MenuScene, MagicCubeToggleDoesNothingWithoutCubes) {
    HeadlessGame game(SaveWith(0));
    game.RunFrames(1);
    Menu& m = TheMenu(game);
    m.SetCubeMagic(&m.btnBoiteMagique->gameObject());
    EXPECT_FALSE(game.State().stageCubeMagic);
}

// With two characters the index goes 0, 1, 0 forwards, and one step back from 0 gives 1 again.
// Exactly one preview may be active, and it must match the index.
TEST(MenuScene, CharacterPreviewWrapsBothWays) {
    HeadlessGame game(SaveWith(0));
    game.RunFrames(1);
    Menu& m = TheMenu(game);
    m.AfficheCanvasCharacter();
    m.NextCharacter();
    EXPECT_EQ(m.indexCharacterShown(), 1);
    m.NextCharacter();
    EXPECT_EQ(m.indexCharacterShown(), 0);
    EXPECT_TRUE(m.Character[0]->activeSelf());
    EXPECT_FALSE(m.Character[1]->activeSelf());
    m.PreviousCharacter();
    EXPECT_EQ(m.indexCharacterShown(), 1);
}

// Asking for the next runner with the second one locked leaves the first in view and index 0
// selected. The store is read after the panel closes, so a locked runner cannot slip in there
// either.
TEST(MenuScene, SecondCharacterStaysLockedBeforeItsUnlock) {
    HeadlessGame game(SaveWith(3));
    game.RunFrames(1);
    Menu& m = TheMenu(game);
    m.ActiveSelectPersonnage();
    m.gestionPlayer->NextPlayer(nullptr);
    EXPECT_TRUE(m.gestionPlayer->p1->activeSelf());
    EXPECT_EQ(game.State().Index_joueur, 0);
    m.HideSelectPersonnage();
    EXPECT_EQ(game.Store().GetInt("Personnage"), 0);
}

TEST(MenuScene, UnlockedSecondCharacterIsChosenAndStored) {
    // Position 35 is past the win that unlocks the second runner, so the lock is hidden and the
    // choice goes through to the store as 1.
    HeadlessGame game(SaveWith(35));
    game.RunFrames(1);
    Menu& m = TheMenu(game);
    m.ActiveSelectPersonnage();
    EXPECT_FALSE(m.gestionPlayer->CadenatP2->activeSelf());
    m.gestionPlayer->NextPlayer(nullptr);
    EXPECT_TRUE(m.gestionPlayer->p2->activeSelf());
    m.HideSelectPersonnage();
    EXPECT_EQ(game.Store().GetInt("Personnage"), 1);
    EXPECT_TRUE(m.PanelButton->activeSelf());
}

TEST(MenuScene, TutorialPagesThenHighlightTourThenMainButtons) {
    HeadlessGame game;
    game.RunFrames(1);
    Menu& m = TheMenu(game);
    Tutoriel& t = *m.tutoScript;
    ASSERT_EQ(t.txtTuto.size(), 3u);
    t.InstructionSuivante();
    t.InstructionSuivante();
    EXPECT_TRUE(t.txtTuto[2]->activeSelf());
    t.InstructionSuivante();
    EXPECT_EQ(t.i, 0);
    EXPECT_TRUE(t.txtTuto[0]->activeSelf());
    EXPECT_FALSE(t.panel->activeSelf());
    EXPECT_TRUE(t.tutoTab[0]->activeSelf());
    game.RunFor(3.1);
    EXPECT_FALSE(t.tutoTab[0]->activeSelf());
    EXPECT_TRUE(t.tutoTab[1]->activeSelf());
    // The tour points at the main buttons: shown, under the sheet that still takes the clicks.
    EXPECT_TRUE(m.PanelButton->activeSelf());
    EXPECT_TRUE(m.Tuto->activeSelf());
    game.RunFor(6.2);
    EXPECT_TRUE(m.PanelButton->activeSelf());
    EXPECT_FALSE(m.Tuto->activeSelf());
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

// The panel is held by the game state rather than by Menu, so the test reads it there. It must
// hold one child for each job, and opening the selection must switch it off, or the two would
// overlap.
TEST(MenuScene, JobsPanelListsEveryJobAndClosesWhenAnotherPanelOpens) {
    HeadlessGame game(SaveWith(0, {{"Jumps", 120}}));
    game.RunFrames(1);
    Menu& m = TheMenu(game);
    m.SpawnJobs();
    GestionGame& state = game.State();
    ASSERT_TRUE(state.JobsPanel);
    EXPECT_TRUE(state.JobsPanel->activeInHierarchy());
    auto* jobs = game.World().FindObjectOfType<GestionneurJobs>(true);
    ASSERT_NE(jobs, nullptr);
    ASSERT_TRUE(jobs->positionPrefabJobs);
    EXPECT_EQ(jobs->positionPrefabJobs->transform.childCount(), static_cast<int>(jobs->Jobs.size()));
    EXPECT_GE(jobs->Jobs.size(), 10u);
    m.LoadOfflineMode();
    EXPECT_FALSE(state.JobsPanel->activeSelf());
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

TEST(MenuScene, BackKeyClosesTheSelection) {
    HeadlessGame game(SaveWith(0));
    game.RunFrames(1);
    sk::Input* input = sk::Input::Find(game.World());
    ASSERT_NE(input, nullptr);
    // A source the test controls, added to the menu's own input, so Escape takes the path of a
    // real key instead of a direct call to Menu.
    auto& keys = input->AddSource<sk::ScriptedInput>();
    Menu& m = TheMenu(game);
    m.LoadOfflineMode();
    game.RunFrames(1);
    keys.Press(sk::Key::Escape);
    // The key stays down for a whole frame; released before it, the press could pass unseen.
    game.RunFrames(1);
    keys.Release(sk::Key::Escape);
    EXPECT_FALSE(m.CanvasSelectLevel->activeSelf());
    EXPECT_TRUE(m.CanvasMenu->activeSelf());
}

}  // namespace
}  // namespace skarvel::test
