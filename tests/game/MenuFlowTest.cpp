// The game state with the real menu and level scenes: the menu refresh, the welcome gift, the
// menu loaded again, and the attempts counter inside a level.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "game/LevelLaunchRequest.h"
#include "game/NbEssai.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/Menu.h"
#include "services/GestionSon.h"
#include "services/FBShareCompteur.h"
#include "services/GestionneurMusique.h"

namespace skarvel::test {
namespace {

// Drives the game state through its public calls and reads the outcome from the menu's labels, the
// settings store and the loaded scenes. Each test owns a fresh headless game on which one frame
// has already run, so it starts from a first launch with four attempts. Tests that enter a level
// go through LevelLaunchRequest, which spends one attempt, and then wait for the scenes before
// touching what is in them. The game state outlives scene changes and may be held by reference,
// but the menu is looked up again after a reload. The volume cases reuse the same fixture with
// parameters.
class MenuFlow : public ::testing::Test {
protected:
    MenuFlow() { game.RunFrames(1); }
    // Searches on every call because loading the menu scene again builds another Menu; a pointer
    // kept across that change would be stale.
    Menu* TheMenu() { return game.World().FindObjectOfType<Menu>(); }
    HeadlessGame game;
};

TEST_F(MenuFlow, RefreshFillsTheMenuFromTheSave) {
    GestionGame& state = game.State();
    Menu* menu = TheMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->TxtNbEssai);
    EXPECT_EQ(menu->TxtNbEssai->text, "4");
    ASSERT_TRUE(menu->imgNbEssai);
    EXPECT_TRUE(menu->imgNbEssai->activeSelf()) << "below the cap the refill indicator shows";
    ASSERT_TRUE(menu->NiveauTxt);
    EXPECT_EQ(menu->NiveauTxt->text, "A1");
    auto* refill = game.World().FindObjectOfType<NbEssai>(true);
    ASSERT_TRUE(refill);
    // Compares addresses: the refill countdown has to write into the very label the menu owns, and
    // a second label with equal text would fail.
    EXPECT_EQ(refill->textInfo.get(), menu->txtCompteurNombreEssai.get());

    // Written to the store and not to the state's fields, so the labels can only follow if the
    // refresh rereads the save.
    game.Store().SetInt("Keys", 120);
    game.Store().SetInt("Pieces", 33);
    state.ActualiseAfterBack();
    game.RunFor(0.6);
    ASSERT_TRUE(menu->TxtKeys && menu->TxtPieces && menu->TxtGrade);
    EXPECT_EQ(menu->TxtKeys->text, "120");
    EXPECT_EQ(menu->TxtPieces->text, "33");
    EXPECT_EQ(menu->TxtGrade->text, "Pro");
}

TEST_F(MenuFlow, WelcomeGiftIsGivenOnceThePanelHasShown) {
    GestionGame& state = game.State();
    state.premierAffiche = true;
    state.ActualiseAfterBack();
    game.RunFor(0.6);
    EXPECT_FALSE(state.premierAffiche);
    // The flag is used up at once but the gift comes later: nothing at 0.6 s, everything by 0.6 +
    // 7.5 = 8.1 s.
    EXPECT_EQ(state.Keys, 0);
    game.RunFor(7.5);
    EXPECT_EQ(game.Store().GetInt("BoxWelcome"), 1);
    EXPECT_EQ(state.Keys, 5);
    EXPECT_EQ(state.Magnet, 5);
    EXPECT_EQ(state.Finder, 5);
    EXPECT_EQ(state.Turbo, 5);
    // Zero pending changes means the gift and its "BoxWelcome" mark are already saved, without
    // waiting for a later save.
    EXPECT_EQ(game.Store().pendingChanges(), 0u);
}

TEST_F(MenuFlow, BackToTheMenuKeepsOneGameStateAndRereadsTheSave) {
    GestionGame& state = game.State();
    std::string why;
    ASSERT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame"); }));
    // Raised by hand so that the check below proves LoadMenu lowers it.
    state.GamePlaying = true;
    state.LoadMenu(false, true);
    game.RunFor(1.0);
    EXPECT_TRUE(game.IsLoaded("Menu"));
    EXPECT_FALSE(state.GamePlaying);
    // The menu scene carries a GestionGame of its own, so loading it again brings in a second one.
    // Only one may remain, and the next check requires it to be the first, which holds the current
    // 3 attempts.
    EXPECT_EQ(game.World().FindObjectsOfType<GestionGame>(true).size(), 1u);
    EXPECT_EQ(game.FindState(), &state);
    EXPECT_EQ(state.nb_essai, 3);
    ASSERT_TRUE(TheMenu() && TheMenu()->TxtNbEssai);
    EXPECT_EQ(TheMenu()->TxtNbEssai->text, "3");
}

TEST_F(MenuFlow, AttemptsGivenDuringALevelShowOnItsCounter) {
    GestionGame& state = game.State();
    std::string why;
    ASSERT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame") && game.IsLoaded("A"); }));
    // The launch left 3 attempts and the counter must read 4 afterwards, so an argument of 0 still
    // gives one attempt.
    state.AjoutNbEssai(0);
    sk::GameObject* counter = game.World().Find("TxtNbEssai");
    ASSERT_TRUE(counter);
    ASSERT_TRUE(counter->GetComponent<sk::Text>());
    EXPECT_EQ(counter->GetComponent<sk::Text>()->text, "4");
}

TEST_F(MenuFlow, StartingShowsTheLoadingBarAtZeroAndEndingHidesTheBar) {
    GestionGame& state = game.State();
    ASSERT_TRUE(state.CanvasLoadBar && state.ProgresseBar);
    std::string why;
    ASSERT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    EXPECT_TRUE(state.CanvasLoadBar->activeSelf());
    EXPECT_TRUE(state.ProgresseBar->gameObject().activeSelf());
    // Read before any frame runs, so this is the bar's starting value and not progress already
    // made.
    EXPECT_EQ(state.ProgresseBar->value(), 0.0f);
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame") && game.IsLoaded("A"); }));
    // The canvas and the bar are switched separately: the canvas stays up for the result screen
    // while the bar inside it is hidden.
    state.GameOver(3, 1);
    EXPECT_TRUE(state.CanvasLoadBar->activeSelf());
    EXPECT_FALSE(state.ProgresseBar->gameObject().activeSelf()) << "the result screen loads without the bar";
}

TEST_F(MenuFlow, RatingTheGameIsRewardedOncePerRating) {
    GestionGame& state = game.State();
    auto* share = game.World().FindObjectOfType<FBShareCompteur>(true);
    // The reward depends on this component's flag, so the test supplies one when the loaded scenes
    // hold none.
    if (!share) share = game.World().CreateObject("Share")->AddComponent<FBShareCompteur>();
    state.RecompenseRateGame();
    EXPECT_EQ(state.CristalDeVie, 0) << "nothing without a rating";
    // The flag pays for one reward: the call that grants it also clears it, so the third call
    // leaves the count at 2.
    share->rateGame = true;
    state.RecompenseRateGame();
    EXPECT_EQ(state.CristalDeVie, 2);
    EXPECT_EQ(state.Finder, 2);
    EXPECT_EQ(state.Magnet, 2);
    EXPECT_FALSE(share->rateGame);
    state.RecompenseRateGame();
    EXPECT_EQ(state.CristalDeVie, 2);
    // CristalDeVie is saved under the key "Life".
    EXPECT_EQ(game.Store().GetInt("Life"), 2);
}

struct VolumeCase {
    float music;
    float main;
    float divers;
};

// MenuFlow is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class EffectVolume : public MenuFlow, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(EffectVolume, FollowsTheMusicVolume) {
    // The level's own bank, as "MainGame" ships it, under the menu's surviving music manager.
    ASSERT_TRUE(game.LoadScene("MainGame"));
    auto* son = game.World().FindObjectOfType<GestionSon>(true);
    ASSERT_TRUE(son && son->audioSource && son->audioSourceDivers);
    sk::AudioSource* main = son->audioSource.get();
    sk::AudioSource* divers = son->audioSourceDivers.get();
    auto* music = game.World().FindObjectOfType<GestionneurMusique>(true);
    ASSERT_TRUE(music && music->As);
    music->As->volume = GetParam().music;
    game.State().CheckVolume();
    // The main source plays at the music volume divided by 1.5, so 0.6 gives 0.4. The other source
    // is at 0.2 for both 0.6 and 1.0, and drops to 0 only with silent music.
    EXPECT_FLOAT_EQ(main->volume, GetParam().main);
    EXPECT_FLOAT_EQ(divers->volume, GetParam().divers);
}

INSTANTIATE_TEST_SUITE_P(MenuFlow, EffectVolume,
                         ::testing::Values(VolumeCase{0.6f, 0.4f, 0.2f}, VolumeCase{1.0f, 1.0f / 1.5f, 0.2f},
                                           VolumeCase{0.0f, 0.0f, 0.0f}));

}  // namespace
}  // namespace skarvel::test
