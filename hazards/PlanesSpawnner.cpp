/*
 * Turns on a stage's spawner objects. Start switches on the car spawner, then uses a delayed call
 * by name for the rest, so the name offered in the constructor and the one given to Invoke must
 * match.
 */
#include "hazards/PlanesSpawnner.h"

#include "engine/core/World.h"
#include "game/GestionGame.h"

namespace skarvel {

namespace {
constexpr float kSpawnersDelay = 2.0f;
}

// Without this registration the text "ActiveSpwan" would have no method bound to it here.
PlanesSpawnner::PlanesSpawnner() { OfferCall("ActiveSpwan", &PlanesSpawnner::ActiveSpwan); }

void PlanesSpawnner::Start() {
    if (sk::GameObject* keeper = world().Find("Gestionneur"))
        if (auto* game = keeper->GetComponent<GestionGame>()) multijoueur_ = game->Multijoueur;
    if (sk::GameObject* cars = SpwannerCars.get()) cars->SetActive(true);
    if (!multijoueur_) Invoke("ActiveSpwan", kSpawnersDelay);
}

void PlanesSpawnner::ActiveSpwan() {
    for (auto& s : Spwanner)
        if (sk::GameObject* o = s.get()) o->SetActive(true);
}

}  // namespace skarvel
