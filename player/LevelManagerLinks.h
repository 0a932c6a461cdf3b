#pragma once
// The stage objects both level managers (single player and race) work through, looked up again
// whenever one is missing: the game state, the stage hub, the booster keeper, the HUD icons, the
// effect cue bank and the start animation.

#include "engine/core/World.h"
#include "game/GestionGame.h"
#include "levels/GestionAnim.h"
#include "player/AnimationIcon.h"
#include "player/GestionneurBooster.h"
#include "services/GestionSon.h"
#include "stage/GestionCamera.h"

namespace skarvel {

template <class Manager>
void FindLevelManagerLinks(Manager& m, sk::World& world) {
    if (!m.GestionneurGame)
        m.GestionneurGame.Reset(GestionGame::Instance(world));
    if (!m.GestionneurCameraEtautres) m.GestionneurCameraEtautres.Reset(world.FindObjectOfType<GestionCamera>(true));
    if (!m.Boosters) m.Boosters.Reset(world.FindObjectOfType<GestionneurBooster>(true));
    if (!m.AnimIcon) m.AnimIcon.Reset(world.FindObjectOfType<AnimationIcon>(true));
    if (!m.soundManager) m.soundManager.Reset(world.FindObjectOfType<GestionSon>(true));
    if (!m.GAnim) m.GAnim.Reset(world.FindObjectOfType<GestionAnim>(true));
}

}  // namespace skarvel
