/*
 * Trades a cube for a random reward when a player touches it. OnEnable arms the cube, and the
 * trigger disarms it, plays the sound, spawns the reward, tells the bonus manager and destroys the
 * cube; OnDestroy then lowers the shared cube count.
 */
#include "items/CubeMagic.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "items/GestionneurBonus.h"
#include "player/ColliderPlayer.h"
#include "player/GestionneurBooster.h"
#include "services/GestionSon.h"

namespace skarvel {

CubeMagic::CubeMagic() { OfferCall("AutoDestroy", &CubeMagic::AutoDestroy); }

void CubeMagic::OnEnable() { Disponible = true; }

void CubeMagic::OnTriggerEnter(sk::Collider& other) {
    sk::GameObject& body = other.gameObject();
    if (!body.CompareTag("Player") || !Disponible) return;
    GestionSon* sound = nullptr;
    if (auto* cp = body.GetComponent<ColliderPlayer>()) sound = cp->soundManager.get();
    if (!sound) sound = world().FindObjectOfType<GestionSon>(true);
    if (sound) sound->PlayGetCubeMagic();
    // Cleared before the reward is given, so another trigger callback for the same cube gives
    // nothing.
    Disponible = false;
    // With an empty list the cube still plays its sound and goes, but without a reward.
    if (!AllPrefabs.empty()) {
        const sk::TemplateRef& pick = AllPrefabs[random().Range(0, static_cast<int>(AllPrefabs.size()))];
        world().Instantiate(pick, transform().position(), glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
        // The template's own name says the reward, whatever the spawned copy is called.
        if (Gestionneur) Gestionneur->ConfirmeGetMagicCube(pick.name);
    }
    world().Destroy(&gameObject());
}

void CubeMagic::AutoDestroy() { world().Destroy(&gameObject()); }

// The count is lowered here, not in the trigger, so AutoDestroy is covered too and a pickup isn't
// counted twice.
void CubeMagic::OnDestroy() {
    if (Gestionneur && Gestionneur->GestionBoosters) Gestionneur->GestionBoosters->nombreCubeMagic -= 1;
}

}  // namespace skarvel
