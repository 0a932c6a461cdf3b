// Pause and the lose panel: pausing holds the three sound sources and a second press brings them
// back; the gauge fills in 250 frames whatever the frame length; a video asked for halfway
// through stops it and, watched to the end, gives one life and resumes play.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GestionGame.h"
#include "engine/ui/UISystem.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/LevelGame.h"
#include "player/CameraPlayer.h"
#include "player/GestionneurOnePlayer.h"
#include "services/GestionSon.h"
#include "services/GestionneurMusique.h"
#include "stage/Pause.h"

namespace skarvel::test {
namespace {

// A name the library cannot find is recorded as a test failure with its error, yet an empty
// reference still comes back so the caller can go on. A world with no clip library gives an empty
// reference and records nothing.
sk::ClipRef Clip(sk::World& w, const std::string& name) {
    std::string error;
    auto* lib = sk::ClipLibrary::For(w);
    if (!lib) return {};
    auto c = lib->Get(name, error);
    EXPECT_TRUE(c) << error;
    return sk::ClipRef(c);
}

// Looping keeps a short clip from running out during a test, so a source that is no longer playing
// was held or stopped by the code under test. With playOnAwake off, the Play() here is what starts
// it.
sk::AudioSource* PlayingSource(sk::GameObject* go, sk::ClipRef clip) {
    auto* s = go->AddComponent<sk::AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    s->clip = std::move(clip);
    s->Play();
    return s;
}

// A pause component with its sound bank, music and panels, built in code: each source is given a
// clip already playing, which the shipped scenes never have at the moment of a pause test, so the
// hold and resume of every voice can be read. The shipped level's wiring of the pause (its bank,
// panels and buttons) is checked by the asset check and the level tests.
struct PauseRig {
    // The initialisers follow the order in which the members are declared, so `game` is complete
    // when BuildGestionneur takes it. Passing `race` as true gives the same rig in multiplayer.
    explicit PauseRig(bool race = false) : game(NoScene()), state(BuildGestionneur(game, 5)) {
        sk::World& w = game.World();
        game.RunFrames(1);
        // Two attempts left let the retry button of the pause panel be pressed; the test for none
        // left sets the count to 0 itself.
        state.nb_essai = 2;
        // Set before the Pause component exists, since the component chooses between the pause and
        // abandon buttons without any call from the tests.
        state.Multijoueur = race;
        sk::GameObject* m = w.CreateObject("Music");
        music = m->AddComponent<GestionneurMusique>();
        music->sonMenu = Clip(w, "music_menu");   // its Start plays it
        // The source starts on the same clip that Start plays, so the music is running whichever
        // of the two came last.
        music->As.Reset(PlayingSource(m, music->sonMenu));
        state.MusicManager.Reset(music);
        sk::GameObject* s = w.CreateObject("Sons");
        son = s->AddComponent<GestionSon>();
        son->audioSource.Reset(PlayingSource(s, Clip(w, "sfx_slide")));
        son->audioSourceDivers.Reset(PlayingSource(w.CreateObject("Divers"), Clip(w, "sfx_car_crash")));
        panel = w.CreateObject("PanelPause");
        // Both panels start hidden and the controls start shown, so each test sees the change that
        // a call makes.
        panel->SetActive(false);
        controls = w.CreateObject("CanvasControl");
        sk::GameObject* retry = w.CreateObject("BtnReplayPause");
        pause = w.CreateObject("Pause")->AddComponent<Pause>();
        pause->sounds.Reset(son);
        pause->PanelPause.Reset(panel);
        pause->CanvasControl.Reset(controls);
        pause->BtnReplayPause.Reset(retry->AddComponent<sk::Button>());
        pause->BtnPause.Reset(w.CreateObject("BtnPause")->AddComponent<sk::Button>());
        pause->BtnAbandonner.Reset(w.CreateObject("BtnAbandonner")->AddComponent<sk::Button>());
        abandon = w.CreateObject("PanelAbandonner");
        abandon->SetActive(false);
        pause->PanelAbandonner.Reset(abandon);
        // Every reference above must be bound before this frame, the first that the Pause
        // component lives through. The race and single-player tests read the state of the buttons
        // straight after it.
        game.RunFrames(1);
    }
    // Static because it is called from the initialiser list, before the rig has any member to work
    // on.
    static HeadlessOptions NoScene() {
        HeadlessOptions o;
        o.scene = "";
        return o;
    }
    bool AllPlaying() const {
        return music->As->isPlaying() && son->audioSource->isPlaying() && son->audioSourceDivers->isPlaying();
    }
    // Not the opposite of AllPlaying: with one source held and two still running both are false,
    // so a pause that misses a source fails the test.
    bool AllPaused() const {
        return music->As->isPaused() && son->audioSource->isPaused() && son->audioSourceDivers->isPaused();
    }

    // Declared first, so it is destroyed last: `state` refers to what was built on it, and the
    // plain pointers below lead to objects created in its world.
    HeadlessGame game;
    GestionGame& state;
    GestionneurMusique* music = nullptr;
    GestionSon* son = nullptr;
    sk::GameObject* panel = nullptr;
    sk::GameObject* controls = nullptr;
    sk::GameObject* abandon = nullptr;
    Pause* pause = nullptr;
};

TEST(Pause, PausingTwiceResumesPlayWithTheSoundsPlaying) {
    PauseRig rig;
    ASSERT_TRUE(rig.AllPlaying());
    rig.pause->Pauses();
    // A new time scale counts from the next frame, so a frame has to run before it is read, here
    // and after the second press.
    rig.game.RunFrames(1);
    EXPECT_EQ(rig.game.World().time().timeScale(), 0.0f);
    EXPECT_TRUE(rig.panel->activeSelf());
    EXPECT_FALSE(rig.controls->activeSelf());
    EXPECT_TRUE(rig.AllPaused());
    EXPECT_TRUE(rig.pause->BtnReplayPause->interactable);

    rig.pause->Pauses();
    rig.game.RunFrames(1);
    EXPECT_EQ(rig.game.World().time().timeScale(), 1.0f);
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_TRUE(rig.controls->activeSelf());
    EXPECT_TRUE(rig.AllPlaying());
    EXPECT_GT(rig.music->As->time(), 0.0f) << "the music carries on where it was held";
}

TEST(Pause, WithNoAttemptLeftRetryOnThePausePanelIsNotInteractive) {
    PauseRig rig;
    // Changed after the rig's last frame, and no frame runs before the check, so Pauses() itself
    // has to look at the attempts left and set the button.
    rig.state.nb_essai = 0;
    rig.pause->Pauses();
    EXPECT_FALSE(rig.pause->BtnReplayPause->interactable);
}

TEST(Pause, ARaceOffersAbandonInPlaceOfPauseWithItsConfirmation) {
    PauseRig rig(true);
    EXPECT_FALSE(rig.pause->BtnPause->gameObject().activeSelf());
    EXPECT_TRUE(rig.pause->BtnAbandonner->gameObject().activeSelf());
    rig.pause->AffichePanelAbandonner();
    EXPECT_TRUE(rig.abandon->activeSelf());
    EXPECT_FALSE(rig.controls->activeSelf());
    // The controls are put back by hand while the confirmation is still open. If the second call
    // did its work again it would hide them, and the next check would catch it.
    rig.controls->SetActive(true);
    rig.pause->AffichePanelAbandonner();   // already shown: nothing changes
    EXPECT_TRUE(rig.controls->activeSelf());
    rig.pause->NoAbandonner();
    EXPECT_FALSE(rig.abandon->activeSelf());
    EXPECT_TRUE(rig.controls->activeSelf());
    EXPECT_EQ(rig.game.World().time().timeScale(), 1.0f) << "a race never pauses";
}

TEST(Pause, SinglePlayerShowsPauseAndHidesAbandon) {
    PauseRig rig;
    EXPECT_TRUE(rig.pause->BtnPause->gameObject().activeSelf());
    EXPECT_FALSE(rig.pause->BtnAbandonner->gameObject().activeSelf());
}

// "MainGame" on a real floor, played to the lose panel.
class LosePanel : public ::testing::Test {
protected:
    // Ends with the lose panel just opened and the gauge running from zero, with no frame run
    // since, so the tests count their frames from here. A failed ASSERT in SetUp keeps the test
    // body from running, which is why the bodies use `pause` and `one` without checking them.
    void SetUp() override {
        HeadlessOptions o;
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}};
        game = std::make_unique<HeadlessGame>(o);
        game->RunFrames(1);
        GestionGame& s = game->State();
        // The level is chosen by hand before the scene is loaded, because "MainGame" then brings
        // in the floor "A" that belongs to it.
        s.Actuel_Level = s.TousLesLevels->Find("A1");
        ASSERT_TRUE(s.Actuel_Level);
        ASSERT_TRUE(game->LoadScene("MainGame")) << game->World().scenes().lastError();
        ASSERT_TRUE(game->RunUntil([&] { return game->IsLoaded("A"); }, 5.0));
        pause = game->World().FindObjectOfType<Pause>(true);
        ASSERT_NE(pause, nullptr);
        one = game->World().FindObjectOfType<GestionneurOnePlayer>();
        ASSERT_NE(one, nullptr);
        // Play must really have begun before the life is taken away. The loss is then called
        // directly, so it falls on a known frame.
        ASSERT_TRUE(game->RunUntil([&] { return one->PartieLancer; }, 6.0));
        one->Vie = 0;
        one->PlayerLoser();
        ASSERT_TRUE(pause->FillAmout);
    }
    float Gauge() const { return pause->imgFillAmount->fillAmount; }
    // True only when all three buttons are out, so a false result still allows one or two of them
    // to be showing.
    bool Revealed() const { return pause->GO_BtnHome->activeSelf() && pause->GO_BtnReplay->activeSelf() && pause->GO_BtnReset->activeSelf(); }

    std::unique_ptr<HeadlessGame> game;
    Pause* pause = nullptr;
    GestionneurOnePlayer* one = nullptr;
};

TEST_F(LosePanel, TheGaugeFillsIn250FramesThenOffersHomeRetryAndACrystal) {
    // Both stocks are emptied while the gauge is still filling, so both buttons must come out
    // disabled at the end.
    game->State().CristalDeVie = 0;
    game->State().nb_essai = 0;
    game->RunFrames(249);
    EXPECT_FALSE(Revealed());
    EXPECT_TRUE(pause->GO_BtnVoirPub->activeSelf());
    // Each frame adds 1/250, so 249 frames give 0.996. The tolerance of 0.001 is smaller than one
    // step of 0.004, so a gauge one frame early or late fails.
    EXPECT_NEAR(Gauge(), 0.996f, 1e-3f);
    game->RunFrames(1);
    EXPECT_TRUE(Revealed());
    EXPECT_FALSE(pause->GO_BtnVoirPub->activeSelf());
    EXPECT_FALSE(pause->FillAmout);
    EXPECT_FLOAT_EQ(Gauge(), 1.0f);
    EXPECT_FALSE(pause->BtnReplay->interactable) << "no attempt left";
    EXPECT_FALSE(pause->BtnReset->interactable) << "no life crystal";
    EXPECT_EQ(game->World().time().timeScale(), 0.0f) << "play stays stopped under the panel";
}

// Gives the index of the first camera that is switched on, passing over empty slots, or -1 when
// none is on.
int ActiveCamera(const CameraPlayer& cam) {
    for (size_t i = 0; i < cam.CameraPlayers.size(); ++i)
        if (cam.CameraPlayers[i] && cam.CameraPlayers[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

TEST_F(LosePanel, TheCameraButtonSwitchesTheLocalCharactersCamera) {
    ASSERT_TRUE(pause->player) << "the character's camera binding hands it over";
    auto* cam = pause->player->GetComponent<CameraPlayer>();
    ASSERT_NE(cam, nullptr);
    if (cam->CameraPlayers.size() < 2) GTEST_SKIP() << "this stage has a single camera";
    const int before = ActiveCamera(*cam);
    pause->ChangeCamera();
    EXPECT_NE(ActiveCamera(*cam), before);
}

TEST_F(LosePanel, ThePauseKeyCannotResumePlayFromUnderIt) {
    game->RunFrames(1);
    // Elsewhere a call to Pauses() while time is stopped resumes play. Under the lose panel time
    // is stopped too, so the call must neither restart it nor open the pause panel.
    pause->Pauses();
    game->RunFrames(1);
    EXPECT_EQ(game->World().time().timeScale(), 0.0f);
    EXPECT_TRUE(one->PanelLose->activeSelf());
    EXPECT_FALSE(pause->PanelPause->activeSelf());
}

TEST_F(LosePanel, ALifeCrystalOnceTheGaugeIsFullResumesPlayAndPutsThePanelBack) {
    game->State().CristalDeVie = 2;
    game->RunFrames(250);
    ASSERT_TRUE(Revealed());
    ASSERT_TRUE(pause->BtnReset->interactable);
    EXPECT_TRUE(pause->BtnReplay->interactable);
    // Pressed through the button, so the scene's own wiring is tested too. One crystal is spent, 2
    // becoming 1, and the life goes from 0 to 1.
    ASSERT_TRUE(pause->BtnReset->Press());
    game->RunFrames(1);
    EXPECT_EQ(game->State().CristalDeVie, 1);
    EXPECT_EQ(one->vie, 1);
    EXPECT_EQ(game->World().time().timeScale(), 1.0f);
    // The panel has to be back in its opening state, with the video offered and the gauge empty,
    // ready for another loss in the same level.
    EXPECT_FALSE(Revealed());
    EXPECT_TRUE(pause->GO_BtnVoirPub->activeSelf());
    EXPECT_EQ(Gauge(), 0.0f);
}

TEST_F(LosePanel, AVideoHalfwayStopsTheGaugeAndWatchedToTheEndGivesALifeAndResumes) {
    game->Ads().rewardedAvailable = true;
    // Half of the 250 frames, so the gauge stands at 0.5. If it ran on during the next 200 it
    // would reach 325 frames' worth and reveal the buttons.
    game->RunFrames(125);
    pause->SeeVideoRewardLife();
    EXPECT_FALSE(pause->FillAmout);
    EXPECT_EQ(game->Ads().videosShown, 1);
    game->RunFrames(200);
    EXPECT_NEAR(Gauge(), 0.5f, 1e-3f) << "the gauge waits for the video";
    EXPECT_FALSE(Revealed());
    game->Ads().FinishVideo(true);
    game->RunFrames(1);
    EXPECT_EQ(one->vie, 1);
    EXPECT_FALSE(one->PanelLose->activeSelf());
    EXPECT_EQ(Gauge(), 0.0f);
    EXPECT_EQ(game->World().time().timeScale(), 1.0f);
    EXPECT_EQ(game->ActiveScene(), "MainGame");
}

TEST_F(LosePanel, AVideoNotWatchedToTheEndLosesTheLevel) {
    game->Ads().rewardedAvailable = true;
    game->RunFrames(60);
    pause->SeeVideoRewardLife();
    game->Ads().FinishVideo(false);
    ASSERT_TRUE(game->RunUntil([&] { return game->ActiveScene() == "FinishLevel"; }, 2.0));
    EXPECT_FALSE(game->State().PlayerWinner);
    EXPECT_EQ(game->State().Piece_RecolterEnjeu, 0);
}

TEST_F(LosePanel, WithoutAVideoTheButtonDoesNothingAndTheGaugeGoesOn) {
    game->Ads().rewardedAvailable = false;
    game->RunFrames(100);
    pause->SeeVideoRewardLife();
    EXPECT_TRUE(pause->FillAmout);
    EXPECT_EQ(game->Ads().videosShown, 0);
    // 100 and 150 make exactly 250, so the refused press must not have cost the gauge a single
    // frame.
    game->RunFrames(150);
    EXPECT_TRUE(Revealed());
}

// Exit() on the lose panel goes through the result screen as a defeat, unlike the pause panel's
// exit, which skips that screen. Time must run again by then, and the level's objects must be
// gone.
TEST_F(LosePanel, ExitLeadsToALostResultWithNoCoins) {
    pause->Exit();
    EXPECT_EQ(game->State().RaisonFin, "Out of lives");
    ASSERT_TRUE(game->RunUntil([&] { return game->ActiveScene() == "FinishLevel"; }, 2.0));
    EXPECT_FALSE(game->State().PlayerWinner);
    EXPECT_EQ(game->State().Piece_RecolterEnjeu, 0);
    EXPECT_EQ(game->World().time().timeScale(), 1.0f);
    EXPECT_EQ(game->World().FindWithTag("Level"), nullptr);
}

// The pause panel's EXIT, pressed as a player would, leads straight to the menu: no result screen,
// no advert, and the level's deed counters end with it.
TEST(PauseExit, ThePausePanelsExitGoesToTheMenuWithNoAdvert) {
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}};
    HeadlessGame game(o);
    game.RunFrames(1);
    // Both kinds of advert are made available, so the zero counts at the end mean that none was
    // asked for, not that none was ready.
    game.Ads().interstitialAvailable = true;
    game.Ads().rewardedAvailable = true;
    GestionGame& s = game.State();
    s.Actuel_Level = s.TousLesLevels->Find("A1");
    ASSERT_TRUE(game.LoadScene("MainGame")) << game.World().scenes().lastError();
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("A"); }, 5.0));
    auto* one = game.World().FindObjectOfType<GestionneurOnePlayer>();
    // The pointer is tested first, so the wait never runs its lambda on a null `one`.
    ASSERT_TRUE(one && game.RunUntil([&] { return one->PartieLancer; }, 6.0));
    auto* pause = game.World().FindObjectOfType<Pause>(true);
    ASSERT_NE(pause, nullptr);
    pause->Pauses();
    game.RunFrames(2);
    sk::GameObject* exit = game.World().Find("CanvasPause/PanelPause/Box/BtnExit");
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(sk::UISystem::Of(game.World()).Click(*exit->GetComponent<sk::Button>()));
    ASSERT_TRUE(game.RunUntil([&] { return game.ActiveScene() == "Menu"; }, 3.0));
    // Another second in the menu gives a late result screen or advert the time to appear before
    // the checks.
    game.RunFor(1.0);
    EXPECT_FALSE(game.IsLoaded("FinishLevel"));
    EXPECT_EQ(game.Ads().interstitialsShown, 0);
    EXPECT_EQ(game.Ads().videosShown, 0);
    EXPECT_EQ(game.World().time().timeScale(), 1.0f);
    EXPECT_EQ(game.World().FindWithTag("Level"), nullptr);
}

}  // namespace
}  // namespace skarvel::test
