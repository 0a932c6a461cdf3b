/*
 * Turns the key count of the GestionGame on the same object into a grade text and tints the status
 * panel to match. GetGrade has to run before SetColorPanel, because the tint follows the stored
 * grade and an empty one has no colour.
 */
#include "progression/GradeJoueur.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GestionGame.h"
#include "engine/ui/Image.h"

namespace skarvel {

const char* GradeJoueur::GradeForKeys(int keys) {
    // Each bound is the first count of the next grade.
    if (keys < 20) return "Beginner";
    // The tests must stay in ascending order: 49 stops here, 50 falls through to "Confirmed".
    if (keys < 50) return "Amateur";
    if (keys < 100) return "Confirmed";
    if (keys < 250) return "Pro";
    if (keys < 1000) return "Master";
    return "Elite";
}

std::string GradeJoueur::GetGrade() {
    auto* game = GetComponent<GestionGame>();
    // Without a game state the count is 0, which gives "Beginner".
    grade = GradeForKeys(game ? game->Keys : 0);
    return grade;
}

const sk::Color* GradeJoueur::TintFor(const std::string& g) const {
    // These texts must match the ones GradeForKeys returns, letter for letter.
    if (g == "Beginner") return &ClrDebutant;
    if (g == "Amateur") return &ClrAmateur;
    if (g == "Confirmed") return &ClrConfirmer;
    if (g == "Pro") return &ClrPro;
    if (g == "Master") return &ClrMaitre;
    if (g == "Elite") return &ClrElite;
    return nullptr;
}

void GradeJoueur::SetColorPanel() {
    // Searched on each call, so the reference follows the panel of the current scene.
    PanelGrade2.Reset(world().Find("PanelStatut"));
    if (auto* game = GetComponent<GestionGame>(); game && !game->PanelGrade)
        game->PanelGrade.Reset(world().Find("PanelGrade"));
    const sk::Color* tint = TintFor(grade);
    if (!tint || !PanelGrade2) return;
    if (auto* img = PanelGrade2->GetComponent<sk::Image>()) img->color = *tint;
}

}  // namespace skarvel
