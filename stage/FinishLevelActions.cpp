/*
 * Offers Menu and Replay under the names the scene's buttons call and passes each on to the
 * current GestionGame; without one, a press does nothing.
 */
#include "stage/FinishLevelActions.h"

#include "engine/core/World.h"
#include "game/GestionGame.h"

namespace skarvel {

FinishLevelActions::FinishLevelActions() {
    OfferCall("Menu", &FinishLevelActions::Menu);
    OfferCall("Replay", &FinishLevelActions::Replay);
}

void FinishLevelActions::Menu() {
    if (GestionGame* g = GestionGame::Instance()) g->LoadMenu(false, true);
}

void FinishLevelActions::Replay() {
    if (GestionGame* g = GestionGame::Instance()) g->ReplayStage();
}

}  // namespace skarvel
