#pragma once
// Makes its object a stone target while it is inside a player's targeting volume: the object puts
// itself on that player's target list when the volume reaches it and takes itself off when the
// volume leaves.

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace skarvel {

class GestionGame;

class ColliderEnnemy : public sk::Component {
public:
    sk::Ref<GestionGame> gestion;
    sk::Ref<sk::Collider> player;      // a volume that is never accepted

    void Start() override;
    void OnTriggerEnter(sk::Collider& other) override;
    void OnTriggerExit(sk::Collider& other) override;
};

}  // namespace skarvel
