/*
 * Keeps a player's `listeCible` in step with the objects inside the targeting volume. Enter and
 * exit events both climb from the touched collider to its Deplacement and check that it is the
 * real targeting volume, then add or remove this object. The helpers are templates so that each
 * can test at compile time whether the controller has the member it needs; where it does not, they
 * report false or do nothing.
 */
#include "hazards/ColliderEnnemy.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/GestionGame.h"
#include "player/Deplacement.h"

namespace skarvel {

namespace {

// The player's targeting volume and list, as the movement controller exposes them.
template <class D>
bool IsTargetingVolume(D& d, const sk::Collider& volume) {
    if constexpr (requires { d.colliderChampDeTire.get(); })
        return d.colliderChampDeTire.get() == &volume;
    return false;
}
template <class D>
bool CanEntry(D& d) {
    if constexpr (requires { static_cast<bool>(d.canEntry); }) return static_cast<bool>(d.canEntry);
    return false;
}
template <class D>
void AddTarget(D& d, sk::GameObject& self) {
    if constexpr (requires { d.listeCible.push_back(sk::Ref<sk::GameObject>(&self)); }) {
        // An object is listed at most once, which RemoveTarget relies on, since it erases a single
        // entry.
        for (auto& t : d.listeCible)
            if (t.get() == &self) return;
        d.listeCible.push_back(sk::Ref<sk::GameObject>(&self));
    }
}
template <class D>
void RemoveTarget(D& d, sk::GameObject& self) {
    if constexpr (requires { d.listeCible.erase(d.listeCible.begin()); }) {
        auto it = std::find_if(d.listeCible.begin(), d.listeCible.end(),
                               [&self](const auto& t) { return t.get() == &self; });
        if (it != d.listeCible.end()) d.listeCible.erase(it);
    }
}

}  // namespace

void ColliderEnnemy::Start() {
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionGame>(true));
}

void ColliderEnnemy::OnTriggerEnter(sk::Collider& other) {
    if (player.get() == &other || !other.gameObject().CompareTag("ChampTire")) return;
    Deplacement* mover = other.gameObject().GetComponentInParent<Deplacement>();
    // New targets are taken only while the controller's `canEntry` allows it.
    if (!mover || !IsTargetingVolume(*mover, other) || !CanEntry(*mover)) return;
    AddTarget(*mover, gameObject());
}

void ColliderEnnemy::OnTriggerExit(sk::Collider& other) {
    if (!other.gameObject().CompareTag("ChampTire")) return;
    Deplacement* mover = other.gameObject().GetComponentInParent<Deplacement>();
    // `canEntry` is not asked here, so a target accepted earlier still comes off after entry has
    // been closed.
    if (!mover || !IsTargetingVolume(*mover, other)) return;
    RemoveTarget(*mover, gameObject());
}

}  // namespace skarvel
