/*
 * Honks through `As` when the player's body volume enters, and on destruction takes along the
 * stone that Pierre registered in `pierre`.
 */
#include "hazards/CarClaxon.h"

#include "engine/core/World.h"
#include "player/ColliderPlayer.h"
#include "services/GestionneurMusique.h"

namespace skarvel {

void CarClaxon::Start() {
    if (!As) As.Reset(GetComponent<sk::AudioSource>());
    // Copied once: later changes to the music volume do not reach the horn.
    if (auto* music = world().FindObjectOfType<GestionneurMusique>(true))
        if (sk::AudioSource* source = music->As.get(); source && As) As->volume = source->volume;
}

void CarClaxon::OnTriggerEnter(sk::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    auto* body = other.gameObject().GetComponent<ColliderPlayer>();
    if (!body || body->colliderPlayer.get() != &other || !As) return;
    // Range excludes its upper bound, so each horn has an even chance.
    As->PlayOneShot(random().Range(0, 2) == 1 ? claxon1 : claxon2);
}

void CarClaxon::OnDestroy() {
    if (!cibler) return;
    if (sk::GameObject* stone = pierre.get()) world().Destroy(stone);
}

}  // namespace skarvel
