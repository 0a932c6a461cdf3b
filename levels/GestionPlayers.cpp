/*
 * Shows one of two character objects and mirrors the choice in the game state's Index_joueur, 0
 * for p1 and 1 for p2. Start shows the choice already held there; both arrows run the same Switch,
 * which refreshes the lock hint, swaps the objects if allowed and animates the pressed arrow.
 * Nothing here writes to the settings: Menu does so when it hides the picker.
 */
#include "levels/GestionPlayers.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/LevelGame.h"
#include "levels/PanelMotions.h"

namespace skarvel {

namespace {
void Show(const sk::Ref<sk::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

GestionPlayers::GestionPlayers() {
    OfferCall("AnimeUI", &GestionPlayers::AnimeUI);
}

void GestionPlayers::Start() {
    gestion.Reset(GestionGame::Instance(world()));
    const bool second = gestion && gestion->Index_joueur == 1;
    Show(p2, second);
    Show(p1, !second);
}

void GestionPlayers::NextPlayer(sk::GameObject* pressed) { Switch(pressed); }
void GestionPlayers::BackPlayer(sk::GameObject* pressed) { Switch(pressed); }

// A null catalogue, a list too short or an empty slot gives wording without a level name, so the
// hint is never blank.
std::string GestionPlayers::LockHint(const LevelGame* catalogue) {
    const size_t at = GestionGame::kSecondRunnerAfter;
    if (!catalogue || at >= catalogue->TousLesLevels.size() || !catalogue->TousLesLevels[at])
        return "The second runner unlocks further on";
    return "Win " + catalogue->TousLesLevels[at]->Level + " to unlock the second runner";
}

void GestionPlayers::ShowLockHint() {
    if (!TxtLockHint) return;
    const bool locked = !gestion || gestion->indexPersonnageDebloquer != 1;
    TxtLockHint->text = locked ? LockHint(gestion ? gestion->TousLesLevels.get() : nullptr) : std::string();
}

void GestionPlayers::Switch(sk::GameObject* pressed) {
    if (!gestion) gestion.Reset(GestionGame::Instance());
    ShowLockHint();
    // What is on screen decides the direction, not Index_joueur. While the second character is
    // locked, p1 stays and only the hint and the arrow's motion run.
    if (p1 && p1->activeSelf()) {
        if (gestion && gestion->indexPersonnageDebloquer == 1) {
            Show(p1, false);
            Show(p2, true);
            Show(CadenatP2, false);
            gestion->Index_joueur = 1;
        }
    } else if (p2 && p2->activeSelf()) {
        Show(p1, true);
        Show(p2, false);
        if (gestion) gestion->Index_joueur = 0;
    }
    PlayPanelIn(pressed ? pressed : btn.get());
}

void GestionPlayers::AnimeUI() {
    if (!gestion) gestion.Reset(GestionGame::Instance());
    ShowLockHint();
    for (auto& e : Elements)
        if (e && e->activeSelf()) PlayPanelIn(e.get());
}

}  // namespace skarvel
