// The game state's calls into its collaborators: the menu, the selection controller, the music
// manager, the grade and jobs components, the attempts counter, the loading screen and the
// outside packages. Each call is skipped when its collaborator is absent (a level scene has no
// menu; tests may run without one), as failures are silent in this game.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/GestionGame.h"
#include "game/NbEssai.h"
#include "levels/LevelGame.h"
#include "progression/GestionneurJobs.h"
#include "progression/GradeJoueur.h"
#include "services/ads/AdvertisingService.h"

#include "levels/Menu.h"
#include "levels/GestionNiveau.h"
#include "services/GestionSon.h"
#include "services/GestionneurMusique.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/render/ParticleSystem.h"
#include "services/FBShareCompteur.h"
#include "services/FBscript.h"
#include "progression/CalendarExample.h"
#include "services/RatePrompt.h"
#include "services/TimedRewards.h"

namespace skarvel {

namespace {

void SetText(const sk::Ref<sk::Text>& t, const std::string& value) {
    if (t) t->text = value;
}
void SetCount(const sk::Ref<sk::Text>& t, int value) { SetText(t, std::to_string(value)); }

}  // namespace

void GestionGame::FindCompanions() {
    if (!TousLesLevels) TousLesLevels.Reset(world().FindObjectOfType<LevelGame>(true));
    if (!jobs) jobs.Reset(world().FindObjectOfType<GestionneurJobs>(true));
    if (!nbEssaiGO) nbEssaiGO.Reset(world().FindObjectOfType<NbEssai>(true));
    if (!GestionLevels) GestionLevels.Reset(world().FindObjectOfType<GestionNiveau>(true));
    if (!MusicManager) MusicManager.Reset(world().FindObjectOfType<GestionneurMusique>(true));
}

// Menu refresh, step 2: the menu and the music manager, looked up again when missing.
void GestionGame::RefreshMenuLinks() {
    FindCompanions();
    if (!menu) menu.Reset(world().FindObjectOfType<Menu>());
    if (menu) menu->FindGestionneur(this, MusicManager.get());
}

// Menu refresh, steps 3 to 8: the counters and everything else the menu shows of the state.
void GestionGame::RefreshMenuCounters() {
    if (menu) {
        SetCount(menu->TxtKeys, Keys);
        SetCount(menu->TxtPieces, PieceTotal);
        SetText(menu->TxtGrade, grade);
        SetCount(menu->TxtQuantiteTurbo, Turbo);
        SetCount(menu->TxtQuantiteLife, CristalDeVie);
        SetCount(menu->TxtQuantiteMagnet, Magnet);
        SetCount(menu->TxtQuantiteFinder, Finder);
        SetCount(menu->TxtQuantiteCubeM, CubeMagic);
        SetCount(menu->TxtNbEssai, nb_essai);
    }
    if (auto* g = GetComponent<GradeJoueur>()) g->SetColorPanel();
    if (MusicManager) MusicManager->ReplaySonGame();
    if (menu && menu->fb) menu->fb->LoadImageFromDisk();
    if (menu) {
        if (nbEssaiGO) nbEssaiGO->textInfo = menu->txtCompteurNombreEssai;
        KeepRefillClockRunning();
        menu->gestionNiveau = GestionLevels;
    }
    if (GestionLevels) GestionLevels->Starting();
    if (menu) {
        SetText(menu->NiveauTxt, SelectionMaxLevel());
        if (CubeMagic <= 0 && menu->btnBoiteMagique) menu->btnBoiteMagique->interactable = false;
        if (menu->imgNbEssai) menu->imgNbEssai->SetActive(nb_essai < maxNb_essai);
        menu->CheckRewardLife();
    }
}

void GestionGame::KeepRefillClockRunning() {
    // The clock is started when a play leaves the cap; a stock below the cap that got there
    // otherwise (the first launch's four attempts) would show no time and never refill.
    if (!nbEssaiGO || nb_essai >= maxNb_essai) return;
    auto* clock = nbEssaiGO->GetComponent<TimedRewards>();
    // Before the clock has read its stored deadline it cannot say whether one is running.
    if (!clock || !clock->initialized() || clock->IsRunning() || clock->CanClaim()) return;
    nbEssaiGO->LancerTimer();
}

void GestionGame::ShowAttemptsOnMenu() {
    if (!menu) menu.Reset(world().FindObjectOfType<Menu>());
    if (menu) SetCount(menu->TxtNbEssai, nb_essai);
}

void GestionGame::RefillIndicator(bool below, bool atCap) {
    if (!menu) menu.Reset(world().FindObjectOfType<Menu>());
    if (!menu || !menu->imgNbEssai) return;
    // Above the cap (a big gift) the indicator is left as it is.
    if (below) {
        menu->imgNbEssai->SetActive(true);
    } else if (atCap) {
        menu->imgNbEssai->SetActive(false);
        if (auto* anim = menu->imgNbEssai->GetComponent<sk::PanelAnimation>()) anim->Reset();
    }
}

void GestionGame::PlayAttemptEffects() {
    if (!menu) return;
    if (menu->particle_NbEssai)
        if (auto* ps = menu->particle_NbEssai->GetComponentInChildren<sk::ParticleSystem>(true)) ps->Play();
    if (menu->TxtNbEssai)
        if (auto* ps = menu->TxtNbEssai->gameObject().GetComponentInChildren<sk::ParticleSystem>(true)) ps->Play();
}

void GestionGame::PlayDenied() {
    FindCompanions();
    if (MusicManager) MusicManager->PlayDenied();
}

void GestionGame::PlayAttemptClip() {
    FindCompanions();
    if (MusicManager) MusicManager->PlayNbEssai();
}

void GestionGame::ShowAttemptsInLevel() {
    if (world().scenes().GetActiveScene().name != "MainGame" || Multijoueur) return;
    // The booster manager's counter is a text named "TxtNbEssai" in the level's HUD.
    if (sk::GameObject* o = world().Find("TxtNbEssai"))
        if (auto* t = o->GetComponent<sk::Text>()) t->text = std::to_string(nb_essai);
}

void GestionGame::UpdateSelectionMaxLevel() {
    FindCompanions();
    if (GestionLevels) GestionLevels->MiseAjourMaxLevel();
}

std::string GestionGame::SelectionMaxLevel() const {
    if (GestionLevels) return GestionLevels->maxLevel;
    if (!TousLesLevels) return {};
    const auto& list = TousLesLevels->TousLesLevels;
    if (indexLevel < 0 || indexLevel >= static_cast<int>(list.size()) || !list[indexLevel]) return {};
    return list[indexLevel]->Level;
}

void GestionGame::SaveJobs() {
    FindCompanions();
    if (jobs) jobs->Save();
}

void GestionGame::GradeFromKeys() {
    if (auto* g = GetComponent<GradeJoueur>()) grade = g->GetGrade();
}

void GestionGame::StartWelcome() {
    if (!premierAffiche) return;
    if (menu) {
        // The panel sits in the middle of the menu's canvas (the calendar's centre anchor when the
        // menu carries one). A panel that cannot be shown does not cost the player the gift.
        sk::Transform* parent = nullptr;
        if (auto* calendar = menu->GetComponent<CalendarExample>(); calendar && calendar->centerOfScreen)
            parent = &calendar->centerOfScreen->transform;
        if (!parent && menu->CanvasMenu) parent = &menu->CanvasMenu->transform;
        sk::GameObject* panel = menu->GoBienvenu ? world().Instantiate(menu->GoBienvenu, glm::vec3(0.0f),
                                                                       glm::quat(1, 0, 0, 0), parent)
                                                 : nullptr;
        StartCoroutine(WelcomeBox(panel));
    }
    premierAffiche = false;
}

void GestionGame::GiveWelcomeBox() {
    if (!menu) menu.Reset(world().FindObjectOfType<Menu>());
    if (menu) {
        menu->BienvenuBox();
        return;
    }
    // Outside the menu the gift is still given, only the counters are not redrawn.
    AddKeys(5);
    ActualiseMagnet(5);
    ActualiseFind(5);
    ActualiseTurbo(5);
}

void GestionGame::PlayPanelOut(const sk::Ref<sk::GameObject>& panel) {
    if (!panel) return;
    if (auto* anim = panel->GetComponent<sk::PanelAnimation>()) {
        anim->PlayOutAll();
        return;
    }
    panel->SetActive(false);
}

bool GestionGame::RateRewardClaimed() {
    // The menu has a share counter and a rate counter: whichever carries the flag.
    for (auto* counter : world().FindObjectsOfType<FBShareCompteur>(true))
        if (counter->rateGame) return true;
    return false;
}

void GestionGame::RateRewardEffects() {
    if (!menu) menu.Reset(world().FindObjectOfType<Menu>());
    if (menu) {
        const sk::Ref<sk::Text>* counters[] = {&menu->TxtQuantiteFinder, &menu->TxtQuantiteMagnet, &menu->TxtQuantiteLife};
        for (const sk::Ref<sk::Text>* counter : counters)
            if (*counter)
                if (auto* ps = (*counter)->gameObject().GetComponentInChildren<sk::ParticleSystem>(true)) ps->Play();
    }
    // Paid once per rating.
    for (auto* counter : world().FindObjectsOfType<FBShareCompteur>(true)) counter->rateGame = false;
}

void GestionGame::ShowRatePrompt() {
    ++ratePromptRequests_;
    if (auto* prompt = RatePromptOf(world())) prompt->ShowNow();
}

void GestionGame::HideBanner() {
    if (auto* ads = world().Get<AdvertisingService>())
        if (ads->IsBannerOnScreen()) ads->HideBanner();
}

void GestionGame::ShowLoadScreen(bool withSlider) {
    if (!CanvasLoadBar) return;
    CanvasLoadBar->SetActive(true);
    if (ProgresseBar) {
        ProgresseBar->gameObject().SetActive(withSlider);
        if (withSlider) ProgresseBar->SetValue(0.0f);
    }
}

void GestionGame::CheckVolume() {
    auto* son = world().FindObjectOfType<GestionSon>();
    if (!son) return;
    FindCompanions();
    const float music = MusicManager && MusicManager->As ? MusicManager->As->volume : 0.0f;
    if (son->audioSource) son->audioSource->volume = music / 1.5f;
    if (son->audioSourceDivers) son->audioSourceDivers->volume = music != 0.0f ? 0.2f : 0.0f;
}

}  // namespace skarvel
