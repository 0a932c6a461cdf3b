/*
 * Works in two halves that share `caughtRigidbodies`: OnTriggerStay adds coins to the list and
 * FixedUpdate steers every live entry towards the field. Both depend on `activeMagnet`, which
 * coins also query through IsPulling before they let themselves be taken.
 */
#include "items/MagnetEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "items/Ppieces.h"

namespace skarvel {

bool MagnetEffect::IsPulling(const sk::GameObject& body) {
    // Passing true includes inactive children in the search.
    auto* magnet = body.GetComponentInChildren<MagnetEffect>(true);
    return magnet && magnet->activeMagnet;
}

void MagnetEffect::Start() {
    activeMagnet = false;
    // Carried by the character: without a collider named in the scene, its body volume is the one.
    if (!colliderPlayer)
        if (sk::Transform* parent = transform().parent())
            colliderPlayer.Reset(parent->gameObject().GetComponent<sk::CapsuleCollider>());
}

void MagnetEffect::FixedUpdate() {
    if (activeMagnet) {
        // `activeBulle` remembers what is shown, so the bubble and the volume are switched only
        // when the state changes.
        if (!activeBulle) {
            if (bulleMagnet) bulleMagnet->SetActive(true);
            if (GoMagnet) GoMagnet->SetEnabled(true);
            activeBulle = true;
        }
        const float dt = time().fixedDeltaTime;
        const glm::vec3 field = transform().position();
        for (auto& body : caughtRigidbodies) {
            if (!body) continue;   // taken or gone since it was caught
            const glm::vec3 at = body->transform().position() + body->centerOfMass;
            // Replaces the velocity instead of adding to it. With a step of 0.02, a force of 200
            // and a coin 3 units away, the speed is 12, and it drops as the coin gets closer.
            body->velocity = dt * magnetForce * (field - at);
        }
    } else if (activeBulle) {
        activeBulle = false;
        if (bulleMagnet) bulleMagnet->SetActive(false);
        if (GoMagnet) GoMagnet->SetEnabled(false);
    }
}

void MagnetEffect::OnTriggerStay(sk::Collider& other) {
    if (!activeMagnet) return;
    sk::Rigidbody* body = other.attachedRigidbody();
    // Only coins are pulled; stars and fruit stay where they are.
    if (!body || !other.gameObject().CompareTag("Pieces")) return;
    if (auto* coin = other.gameObject().GetComponent<Ppieces>()) coin->colliderPlayer = colliderPlayer;
    // This callback repeats while the coin stays inside, so the check keeps each body in the list
    // once.
    const bool known = std::any_of(caughtRigidbodies.begin(), caughtRigidbodies.end(),
                                   [body](const sk::Ref<sk::Rigidbody>& r) { return r.get() == body; });
    if (!known) caughtRigidbodies.emplace_back(body);
}

}  // namespace skarvel
