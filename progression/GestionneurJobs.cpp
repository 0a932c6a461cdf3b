/*
 * Moves job progress between the Jobs list and the settings store, and pays the rewards. Start
 * loads the stored values; Save adds the level's deed counters to them and clears the counters.
 * SpawnJobs creates the rows or refreshes them and shows the panel. A row's popup sets
 * jobSelectionner, which Claim uses to pay through GestionGame, mark the job as claimed, flush the
 * store and refresh the rows.
 */
#include "progression/GestionneurJobs.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "progression/JobPrefab.h"
#include "levels/Menu.h"
#include "engine/render/ParticleSystem.h"

namespace skarvel {

GestionneurJobs::GestionneurJobs() {
    // The panel's buttons call these by name.
    OfferCall("SpawnJobs", &GestionneurJobs::SpawnJobs);
    OfferCall("Claim", &GestionneurJobs::Claim);
    OfferCall("Close", &GestionneurJobs::Close);
    OfferCall("ClosePanelSee", &GestionneurJobs::ClosePanelSee);
    OfferCall("ResetAllCompteur", &GestionneurJobs::ResetAllCompteur);
}

GestionGame* GestionneurJobs::Gestion() {
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionGame>(true));
    return gestion.get();
}

// Prefers the store held by the game state and falls back to the one registered in the world. It
// can still be null, so callers check it.
sk::SettingsStore* GestionneurJobs::Store() {
    if (auto* g = Gestion()) return &g->store();
    return world().Get<sk::SettingsStore>();
}

void GestionneurJobs::Start() { LoadSauvegarde(); }

// Hands out a pointer into this component, valid only as long as the component lives. Names are
// case-sensitive and must equal the job's Nom; for an unknown name Save adds nothing to the stored
// progress.
int* GestionneurJobs::CounterFor(const std::string& n) {
    if (n == "Jumps") return &Jb_jump;
    if (n == "Turbos") return &Jb_turbo;
    if (n == "Finders") return &Jb_finder;
    if (n == "Magnets") return &Jb_magnet;
    if (n == "Ambulances") return &Jb_ambulance;
    if (n == "Pets") return &Jb_animal;
    if (n == "Slides") return &Jb_Slide;
    if (n == "Players") return &Jb_players;
    if (n == "ArrowRed") return &Jb_ArrowRouge;
    if (n == "ArrowBlue") return &Jb_ArrowBleu;
    return nullptr;
}

const sk::PictureRef& GestionneurJobs::SpriteFor(Recompenses kind) const {
    switch (kind) {
        case Recompenses::Turbo: return spTurbo;
        case Recompenses::Magnet: return spMagnet;
        case Recompenses::Finder: return spFinder;
        case Recompenses::Life: return spLife;
        case Recompenses::Coins: return spCoins;
        case Recompenses::CubeMagic: return spCubeMagic;
    }
    // Reached only by a value outside the enumerators; it gives that path a valid reference to
    // return.
    return spTurbo;
}

void GestionneurJobs::LoadSauvegarde() {
    sk::SettingsStore* s = Store();
    if (!s) return;
    for (auto& job : Jobs) {
        const int d = s->GetInt(job.Nom);
        const int f = s->GetInt(job.ClaimedKey());
        // The claimed flag only counts with progress behind it; without progress the scene's
        // values stay.
        if (d > 0) {
            job.compteur = d;
            // The flag is only ever raised here: a stored 0 leaves rewarded as it was.
            if (f == 1) job.rewarded = true;
        }
    }
}

void GestionneurJobs::Save() {
    sk::SettingsStore* s = Store();
    if (s) {
        for (auto& job : Jobs) {
            const int* counter = CounterFor(job.Nom);
            // Adds to the stored value, not to job.compteur, so a stale list entry cannot distort
            // the sum. With 95 stored, 12 new deeds and a total of 100, the sum is 107 and 100 is
            // written. Job names must be unique: two entries with one Nom would both add the same
            // counter to one key.
            const int a = s->GetInt(job.Nom) + (counter ? *counter : 0);
            job.compteur = std::min(a, job.total);
            s->SetInt(job.Nom, job.compteur);
        }
    }
    // Consumed: a second save in the same level adds only what happened since.
    ResetAllCompteur();
}

void GestionneurJobs::SaveJobs(const std::string& name, int count, bool rewarded, int total) {
    sk::SettingsStore* s = Store();
    if (!s) return;
    // This key must stay identical to ParametreJob::ClaimedKey, which LoadSauvegarde reads.
    // Passing false leaves an existing flag alone.
    if (rewarded) s->SetInt(name + std::to_string(total), 1);
    s->SetInt(name, count);
}

void GestionneurJobs::ResetAllCompteur() {
    Jb_jump = Jb_turbo = Jb_finder = Jb_magnet = Jb_ambulance = Jb_animal = Jb_Slide = Jb_players = Jb_ArrowRouge =
        Jb_ArrowBleu = 0;
}

void GestionneurJobs::SpawnJobs() {
    sk::GameObject* parent = positionPrefabJobs.get();
    // Children under the parent are taken as proof that the rows exist, so nothing else should be
    // placed there.
    const bool firstOpening = !parent || parent->transform.children().empty();
    if (firstOpening) {
        for (size_t i = 0; i < Jobs.size(); ++i) {
            sk::GameObject* row = prefabJob ? world().Instantiate(prefabJob, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                                                  parent ? &parent->transform : nullptr)
                                            : nullptr;
            JobPrefab* r = row ? row->GetComponent<JobPrefab>() : nullptr;
            if (!r) continue;
            r->Fill(*this, static_cast<int>(i));
        }
    } else {
        // Picks up progress stored since the last opening before the rows are refreshed.
        LoadSauvegarde();
        const auto& rows = parent->transform.children();
        // Rows and jobs are paired by position, so the order of children must stay that of Jobs.
        // The shorter of the two lists ends the loop.
        for (size_t i = 0; i < rows.size() && i < Jobs.size(); ++i)
            if (auto* r = rows[i]->gameObject().GetComponent<JobPrefab>()) r->Refresh(Jobs[i]);
    }
    if (Conteneur) {
        sk::PanelAnimation* anim = nullptr;
        anim = Conteneur->GetComponent<sk::PanelAnimation>();
        // A panel that is already active gets no enabling, so its animation has to be started
        // directly.
        if (Conteneur->activeSelf() && anim) anim->PlayIn();
        else Conteneur->SetActive(true);   // enabling plays the in-animation
    }
}

// Does not compare progress with the total itself: it relies on Seepanel having selected the job
// and made btnClaim interactable only for a claimable one.
void GestionneurJobs::Claim() {
    // Covers the initial -1, when no row has been opened yet.
    if (jobSelectionner < 0 || jobSelectionner >= static_cast<int>(Jobs.size())) return;
    ParametreJob& job = Jobs[jobSelectionner];
    GestionGame* g = Gestion();
    if (g) {
        const int q = job.quantiteRecompense;
        switch (job.RecompenseEnum) {
            case Recompenses::Turbo: g->ActualiseTurbo(q); break;
            case Recompenses::Magnet: g->ActualiseMagnet(q); break;
            case Recompenses::Finder: g->ActualiseFind(q); break;
            // The popup shows the number of attempts; AjoutNbEssai(n) gives n + 1.
            case Recompenses::Life: g->AjoutNbEssai(q - 1); break;
            case Recompenses::Coins: g->AddPieces(q); break;
            case Recompenses::CubeMagic: g->ActualiseCubeMagic(q); break;
        }
    }
    PlayRewardEffect(job.RecompenseEnum);
    // Set in memory as well as in the store, so that the refresh at the end turns off the row's
    // button.
    job.rewarded = true;
    SaveJobs(job.Nom, job.compteur, true, job.total);
    // The reward is already on disk: the claimed flag goes with it, or a crash would let the same
    // reward be claimed twice.
    if (sk::SettingsStore* s = Store()) s->Save();
    ClosePanelSee();
    if (g) g->ActualiseAfterBack();
    SpawnJobs();
}

// Purely visual: a missing menu, counter or particle system skips the effect and Claim carries on.
void GestionneurJobs::PlayRewardEffect(Recompenses kind) {
    Menu* menu = world().FindObjectOfType<Menu>();
    if (!menu) return;
    sk::Ref<sk::Text> counter;
    switch (kind) {
        case Recompenses::Turbo: counter = menu->TxtQuantiteTurbo; break;
        case Recompenses::Magnet: counter = menu->TxtQuantiteMagnet; break;
        case Recompenses::Finder: counter = menu->TxtQuantiteFinder; break;
        case Recompenses::Life: counter = menu->TxtQuantiteLife; break;
        case Recompenses::Coins: counter = menu->TxtPieces; break;
        case Recompenses::CubeMagic: counter = menu->TxtQuantiteCubeM; break;
    }
    if (counter)
        if (auto* effect = counter->gameObject().GetComponentInChildren<sk::ParticleSystem>(true)) effect->Play();
}

void GestionneurJobs::Close() {
    if (!Conteneur) return;
    // With an animation the panel is not deactivated here; without one it disappears at once.
    if (auto* anim = Conteneur->GetComponent<sk::PanelAnimation>()) {
        anim->PlayOut();
        return;
    }
    Conteneur->SetActive(false);
}

void GestionneurJobs::ClosePanelSee() {
    if (panelSee) panelSee->SetActive(false);
}

}  // namespace skarvel
