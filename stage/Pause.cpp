/*
 * Stops and restarts play through the world's time scale and takes the player out of the level to
 * a retry, the result screen or the menu. Start fills the shared references, then chooses between
 * pause and abandon. While the lose panel's flag is set, Update fills the gauge until GaugeFull
 * swaps the video offer for the other choices; a video started before that stops the gauge and
 * ends in RewardLife. GameOver and LoadMenu stay last in their methods because they replace the
 * scene this component lives in.
 */
#include "stage/Pause.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GestionGame.h"
#include "levels/ControlsPage.h"
#include "progression/GestionneurJobs.h"
#include "services/GestionSon.h"
#include "services/GestionneurMusique.h"
#include "services/ads/AdvertisingService.h"
#include "stage/GestionCamera.h"

#include "player/GestionneurOnePlayer.h"
#include "player/CameraPlayer.h"
#include "multiplayer/GestionneurMultiplayer.h"

namespace skarvel {

namespace {

void Show(const sk::Ref<sk::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

void ShowButton(const sk::Ref<sk::Button>& b, bool on) {
    if (b) b->gameObject().SetActive(on);
}

void PauseSource(const sk::Ref<sk::AudioSource>& s) {
    if (s) s->Pause();
}

// What was paused carries on where it was; a source that was not playing starts its clip.
void ResumeSource(const sk::Ref<sk::AudioSource>& s) {
    if (!s) return;
    if (s->isPaused()) s->UnPause();
    else if (!s->isPlaying()) s->Play();
}

}  // namespace

// Each string is the name a method is called by from outside, separate from its C++ name, so
// renaming a method must leave its string alone. RewardLife is not offered: the video callback
// reaches it.
Pause::Pause() {
    OfferCall("Pauses", &Pause::Pauses);
    OfferCall("Replay", &Pause::Replay);
    OfferCall("Exit", &Pause::Exit);
    OfferCall("QuitToMenu", &Pause::QuitToMenu);
    OfferCall("ChangeCamera", &Pause::ChangeCamera);
    OfferCall("AffichePanelAbandonner", &Pause::AffichePanelAbandonner);
    OfferCall("YesAbandonner", &Pause::YesAbandonner);
    OfferCall("NoAbandonner", &Pause::NoAbandonner);
    OfferCall("SeeVideoRewardLife", &Pause::SeeVideoRewardLife);
    OfferCall("OpenControls", &Pause::OpenControls);
    OfferCall("ResetElements", &Pause::ResetElements);
}

// Keeps the first instance found; while there is none, each call looks again. The result can still
// be null, so callers test it.
GestionGame* Pause::Gestion() {
    if (!gestion) gestion.Reset(GestionGame::Instance(world()));
    return gestion.get();
}

// Reads gestion as it stands, without a lookup, and answers single player while it is null.
bool Pause::IsMultiplayer() const { return gestion && gestion->Multijoueur; }

void Pause::Start() {
    // Must come before IsMultiplayer, which would otherwise see an unfilled gestion and give a
    // race the single-player buttons.
    Gestion();
    if (!sounds) sounds.Reset(world().FindObjectOfType<GestionSon>(true));
    if (!gestionCamera) gestionCamera.Reset(world().FindObjectOfType<GestionCamera>(true));
    if (IsMultiplayer()) {
        ShowButton(BtnPause, false);
        ShowButton(BtnAbandonner, true);
    } else {
        ShowButton(BtnPause, true);
        ShowButton(BtnAbandonner, false);
        ResetElements();
    }
}

void Pause::ResetElements() {
    Show(GO_BtnHome, false);
    Show(GO_BtnReplay, false);
    Show(GO_BtnReset, false);
    Show(GO_BtnVoirPub, true);
    if (imgFillAmount) imgFillAmount->fillAmount = 0.0f;
}

// This component's own canvas wins; the one held by gestionCamera is switched only when that
// reference is empty.
void Pause::ShowControls(bool on) {
    if (CanvasControl) {
        CanvasControl->SetActive(on);
        return;
    }
    if (gestionCamera && gestionCamera->CanvasControl) gestionCamera->CanvasControl->SetActive(on);
}

void Pause::PauseSounds() {
    if (sounds) {
        PauseSource(sounds->audioSource);
        PauseSource(sounds->audioSourceDivers);
    }
    GestionGame* g = Gestion();
    if (g && g->MusicManager) PauseSource(g->MusicManager->As);
}

void Pause::ResumeSounds() {
    if (sounds) {
        ResumeSource(sounds->audioSource);
        ResumeSource(sounds->audioSourceDivers);
    }
    GestionGame* g = Gestion();
    if (g && g->MusicManager) ResumeSource(g->MusicManager->As);
}

bool Pause::LosePanelOpen() const {
    if (auto* one = world().FindObjectOfType<GestionneurOnePlayer>())
        return one->PanelLose && one->PanelLose->activeInHierarchy();
    return false;
}

void Pause::Pauses() {
    // The pause key must not resume play from under the lose panel.
    if (LosePanelOpen()) return;
    GestionGame* g = Gestion();
    // Set on resume as well as on pause, so the button follows the attempts left: 0 disables it, 1
    // or more enables it.
    if (BtnReplayPause) BtnReplayPause->interactable = g && g->nb_essai > 0;
    sk::Time& clock = world().time();
    // Any scale other than exactly 1 counts as paused: a call at 0 sets 1, and the next sets 0
    // again.
    if (clock.timeScale() != 1.0f) {
        clock.SetTimeScale(1.0f);
        Show(PanelPause, false);
        ShowControls(true);
        ResumeSounds();
    } else {
        clock.SetTimeScale(0.0f);
        Show(PanelPause, true);
        ShowControls(false);
        PauseSounds();
    }
}

void Pause::OpenControls() { ControlsPage::Open(world()); }

void Pause::PauseIfPlaying() {
    // Pauses is a toggle, so calling it at scale 0 would resume play; the test for 1 rules that
    // out.
    if (IsMultiplayer() || LosePanelOpen() || world().time().timeScale() != 1.0f) return;
    if (PanelPause && PanelPause->activeSelf()) return;
    Pauses();
}

void Pause::Replay() {
    if (GestionGame* g = Gestion()) g->ReplayStage();
    world().time().SetTimeScale(1.0f);
    ResetElements();
}

void Pause::Exit() {
    GestionGame* g = Gestion();
    if (g && g->MusicManager && g->MusicManager->As) g->MusicManager->As->Stop();
    if (sk::GameObject* level = world().FindWithTag("Level")) world().Destroy(level);
    world().time().SetTimeScale(1.0f);
    // Stored ahead of GameOver, while the single-player manager can still be asked for the time
    // played.
    NoteLoss(g);
    // Last: the result scene replaces this one, and this component with it.
    if (g) g->GameOver(0, 0);
}

void Pause::NoteLoss(GestionGame* g) {
    if (!g) return;
    g->RaisonFin = "Out of lives";
    if (auto* one = world().FindObjectOfType<GestionneurOnePlayer>()) g->TempsNiveau = one->TempsJoue();
}

void Pause::QuitToMenu() {
    GestionGame* g = Gestion();
    if (g && g->MusicManager && g->MusicManager->As) g->MusicManager->As->Stop();
    world().time().SetTimeScale(1.0f);
    // The level's deed counts end with it, as they do on the result screen.
    GestionneurJobs* jobs = g && g->jobs ? g->jobs.get() : world().FindObjectOfType<GestionneurJobs>(true);
    if (jobs) jobs->ResetAllCompteur();
    // Last: the menu replaces this scene, and this component with it.
    if (g) g->LoadMenu(false, true);
}

void Pause::ChangeCamera() {
    if (player)
        if (auto* cam = player->GetComponent<CameraPlayer>()) cam->ChangeCamera();
}

void Pause::AffichePanelAbandonner() {
    // A second press while the panel is open does nothing. The time scale is left alone, so the
    // race runs on behind the question.
    if (!PanelAbandonner || PanelAbandonner->activeSelf()) return;
    PanelAbandonner->SetActive(true);
    ShowControls(false);
}

void Pause::NoAbandonner() {
    Show(PanelAbandonner, false);
    ShowControls(true);
}

void Pause::YesAbandonner() {
    if (auto* race = world().FindObjectOfType<GestionneurMultiplayer>(true)) race->AbandonnerGame();
}

void Pause::Update() {
    if (!FillAmout || !imgFillAmount) return;
    // Counted per frame on purpose: the time scale is 0 while the lose panel is up.
    if (imgFillAmount->fillAmount < 1.0f) imgFillAmount->fillAmount += kFillPerFrame;
    // 250 steps of 0.004 land a hair away from 1 in floats.
    if (imgFillAmount->fillAmount >= 1.0f - 1e-4f) {
        imgFillAmount->fillAmount = 1.0f;
        GaugeFull();
    }
}

// Clearing the flag makes Update return early from the next frame on, so this runs once per fill.
// Retry needs an attempt left and reset a life crystal; without them the buttons show but stay
// disabled.
void Pause::GaugeFull() {
    FillAmout = false;
    Show(GO_BtnHome, true);
    Show(GO_BtnReplay, true);
    Show(GO_BtnReset, true);
    Show(GO_BtnVoirPub, false);
    GestionGame* g = Gestion();
    if (BtnReplay) BtnReplay->interactable = g && g->nb_essai > 0;
    if (BtnReset) BtnReset->interactable = g && g->CristalDeVie > 0;
}

void Pause::SeeVideoRewardLife() {
    AdvertisingService* ads = Ads(world());
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    // Reached only when a video is available; otherwise the method has already returned and the
    // gauge keeps filling.
    FillAmout = false;
    // The answer may come after a scene change, so the callback tests a Ref instead of using a
    // bare pointer.
    sk::Ref<Pause> self(this);
    ads->ShowRewardedVideo([self](bool ok) {
        if (self) self->RewardLife(ok);
    });
}

void Pause::RewardLife(bool ok) {
    GestionGame* g = Gestion();
    if (imgFillAmount) imgFillAmount->fillAmount = 0.0f;
    world().time().SetTimeScale(1.0f);
    if (!ok) {
        NoteLoss(g);
        // Last: the result scene replaces this one, and this component with it.
        if (g) g->GameOver(0, 0);
        return;
    }
    // A race sets the lives to 1 outright, while single player adds one to the current count: 0
    // becomes 1.
    if (IsMultiplayer()) {
        if (auto* race = world().FindObjectOfType<GestionneurMultiplayer>(true)) race->SetVie(1);
    } else {
        if (auto* one = world().FindObjectOfType<GestionneurOnePlayer>()) {
            one->Vie = one->vie + 1;
            one->RespawnPlayer(0);
            if (one->PanelLose) one->PanelLose->SetActive(false);
        }
        ShowControls(true);
    }
}

}  // namespace skarvel
