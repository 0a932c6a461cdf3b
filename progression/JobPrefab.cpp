/*
 * Shows one job as a row with an animated gauge. Fill or Refresh copies the job's values in,
 * OnEnable schedules ReadClaimed, and that reads the claimed flag and restarts the count, which
 * Update advances while Add is true. Seepanel hands the row's job position to the manager, where
 * Claim picks it up.
 */
#include "progression/JobPrefab.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/GestionneurJobs.h"

namespace skarvel {

JobPrefab::JobPrefab() {
    OfferCall("ReadClaimed", &JobPrefab::ReadClaimed);
    OfferCall("Seepanel", &JobPrefab::Seepanel);   // the row's button
}

void JobPrefab::Fill(GestionneurJobs& owner, int jobIndex) {
    // No range check here: jobIndex must be a valid position in owner.Jobs.
    const ParametreJob& job = owner.Jobs[jobIndex];
    gestion.Reset(&owner);
    jobSelectionner = jobIndex;
    if (img) img->sprite = owner.SpriteFor(job.RecompenseEnum);
    nom = job.Nom;
    obtenu = job.compteur;
    Total = job.total;
    quantiteRecompense = job.quantiteRecompense;
    if (txtDescription) txtDescription->text = job.Descrption;
    if (btn) btn->interactable = !job.rewarded;
    // Must come after Total is set, since ShowQuantite prints Total behind the slash.
    ShowQuantite(job.compteur < job.total ? job.compteur : job.total, job.compteur >= job.total);
    Add = true;
}

void JobPrefab::Refresh(const ParametreJob& job) {
    Total = job.total;
    obtenu = job.compteur;
    Add = true;
    if (btn) btn->interactable = !job.rewarded;
}

void JobPrefab::ShowQuantite(int shown, bool complete) {
    if (!txtQuantite) return;
    txtQuantite->text = std::to_string(shown) + "/" + std::to_string(Total);
    txtQuantite->color = complete ? sk::Color::Green() : sk::Color::White();
}

void JobPrefab::OnEnable() {
    if (txtQuantite) txtQuantite->text = "0/" + std::to_string(Total);
    // The claimed flag is read a moment later, once the manager has filled the row.
    Invoke("ReadClaimed", 1.5f);
}

void JobPrefab::ReadClaimed() {
    auto* store = world().Get<sk::SettingsStore>();
    // Same key as ParametreJob::ClaimedKey, so nom and Total must be filled in by now. Without a
    // store the reward counts as unclaimed.
    reward = store ? store->GetInt(nom + std::to_string(Total)) : 0;
    disponible = obtenu >= Total && reward == 0;
    if (jauge) jauge->fillAmount = 0.0f;
    index = 0.0f;
    Add = true;
}

void JobPrefab::Update() {
    if (!Add) return;
    // No progress means nothing to animate; the gauge keeps its current fill.
    if (obtenu == 0) {
        Add = false;
        return;
    }
    if (index > static_cast<float>(obtenu)) {
        Add = false;
        index = 0.0f;
        return;
    }
    // Counts 100 deeds per second whatever the frame rate: a frame of 0.02 s adds 2, and a
    // progress of 50 takes about half a second.
    index += time().deltaTime * 100.0f;
    // The test on Total avoids a division by zero.
    if (jauge && Total > 0) jauge->fillAmount = index / static_cast<float>(Total);
    if (txtQuantite)
        txtQuantite->text =
            std::to_string(std::min(static_cast<int>(std::floor(index)), obtenu)) + "/" + std::to_string(Total);
    // A complete job skips the count-up: its first animated frame already shows the full green
    // gauge.
    if (obtenu >= Total) {
        ShowQuantite(Total, true);
        if (jauge) {
            jauge->fillAmount = 1.0f;
            jauge->color = sk::Color::Green();
        }
        Add = false;
    }
}

void JobPrefab::Seepanel() {
    // Worked out again because Refresh may have changed the progress since ReadClaimed ran.
    disponible = obtenu >= Total && reward == 0;
    GestionneurJobs* g = gestion.get();
    if (!g) return;
    if (g->txtSee) g->txtSee->text = "+" + std::to_string(quantiteRecompense);
    if (g->imgSee && img) g->imgSee->sprite = img->sprite;
    if (g->btnClaim) g->btnClaim->interactable = disponible;
    g->jobSelectionner = jobSelectionner;
    if (g->panelSee) g->panelSee->SetActive(true);
}

}  // namespace skarvel
