/*
 * Moves a traffic car each frame and decides how it leaves the course. Trigger and collision
 * contacts both go through LeavesAt, which removes the car at a limit or in water; a collision
 * that does not end there may be a crash with another car. A crash in the middle zone plays its
 * sound and effect, asks the stage for a reward and removes the car after a short delay.
 * `dontdestroy` blocks all of this until SpawnProtection clears it.
 */
#include "hazards/CarController.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "services/GestionSon.h"
#include "stage/GestionCamera.h"

namespace skarvel {

namespace {
constexpr float kProtection = 5.0f;
constexpr float kCrashZone = 60.0f;      // crashes with effect and reward only strictly inside
constexpr float kCrashRewardBlock = 15.0f;
constexpr float kCrashRemoval = 0.5f;
}  // namespace

CarController::CarController() { OfferCall("AutoDestroy", &CarController::AutoDestroy); }

void CarController::Awake() {
    dontdestroy = true;
    // The car's first volume senses limits, water and animals; the others keep colliding.
    if (sk::Collider* first = GetComponent<sk::Collider>(); first && !first->isTrigger) {
        // The flag is changed while the collider is off, and a collider that was already disabled
        // stays disabled.
        const bool was = first->enabled();
        if (was) first->SetEnabled(false);
        first->isTrigger = true;
        if (was) first->SetEnabled(true);
    }
}

void CarController::Start() { StartCoroutine(SpawnProtection()); }

sk::Sequence CarController::SpawnProtection() {
    co_await sk::WaitForSeconds{kProtection};
    dontdestroy = false;
}

void CarController::Update() {
    if (!gameObject().activeInHierarchy()) return;
    transform().Translate(glm::vec3(0.0f, 0.0f, Acceleration * time().deltaTime), sk::Space::Self);
    // The drive alone moves the car; its body only meets things. A shove from a contact must not
    // leave it drifting off its lane.
    if (auto* rb = GetComponent<sk::Rigidbody>(); rb && !rb->isKinematic) {
        rb->velocity = glm::vec3(0.0f);
        rb->angularVelocity = glm::vec3(0.0f);
    }
}

// True means the car is already on its way out and the caller must stop. A contact made during
// protection is dropped, not kept for later.
bool CarController::LeavesAt(const sk::GameObject& other) {
    if (dontdestroy) return false;
    if (!other.CompareTag("limite") && !other.CompareTag("Ocean")) return false;
    // Deactivated first, so Update stops driving the car even if it runs again before the removal.
    gameObject().SetActive(false);
    world().Destroy(&gameObject());
    return true;
}

void CarController::OnTriggerEnter(sk::Collider& other) { LeavesAt(other.gameObject()); }

void CarController::OnCollisionEnter(sk::Collision& collision) {
    if (!collision.gameObject || dontdestroy) return;
    if (LeavesAt(*collision.gameObject)) return;
    // `crashed_` keeps further contacts in the 0.5 s before removal from paying a second reward.
    if (!collision.gameObject->CompareTag("Car") || crashed_) return;
    const float x = transform().position().x;
    // Both bounds are strict: a car at x = 59.9 crashes with effects, one at x = 60 just vanishes.
    if (x > -kCrashZone && x < kCrashZone) {
        crashed_ = true;
        if (auto* son = world().FindObjectOfType<GestionSon>(true)) son->PlayCarCrash();
        if (CollisionEffect) world().Instantiate(CollisionEffect, transform().position());
        BalanceRecompense(kCrashRewardBlock);
        if (auto* rb = GetComponent<sk::Rigidbody>())
            rb->constraints = rb->constraints | sk::RigidbodyConstraints::FreezePositionZ;
        // The name must match the one registered in the constructor.
        Invoke("AutoDestroy", kCrashRemoval);
    } else {
        world().Destroy(&gameObject());
    }
}

void CarController::BalanceRecompense(float time) {
    if (auto* stage = world().FindObjectOfType<GestionCamera>(true))
        stage->BalanceObjectCarCollision(transform().position(), time);
}

void CarController::AutoDestroy() { world().Destroy(&gameObject()); }

}  // namespace skarvel
