#pragma once
// The magnet field the character carries: while it is on, coins that stay inside its volume are
// caught and pulled towards the field every physics step, and the magnet's collider is registered
// on them so that collider may take them.

#include <vector>

#include "engine/core/Component.h"

namespace sk {
class Collider;
class Rigidbody;
}  // namespace sk

namespace skarvel {

class MagnetEffect : public sk::Component {
public:
    float magnetForce = 200.0f;
    bool activeMagnet = false;                        // switched by the magnet button and its timer
    sk::Ref<sk::Collider> colliderPlayer;             // the character's collider handed to caught coins
    std::vector<sk::Ref<sk::Rigidbody>> caughtRigidbodies;
    sk::Ref<sk::GameObject> bulleMagnet;              // the visible bubble
    bool activeBulle = false;
    sk::Ref<sk::Collider> GoMagnet;                   // the field's trigger volume

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerStay(sk::Collider& other) override;

    // Whether a magnet among the object's children is on.
    static bool IsPulling(const sk::GameObject& body);
};

}  // namespace skarvel
