#pragma once
// Coins laid on the course. In single player a coin is taken by the character's body volume, or
// by the collider the magnet registered on it while that magnet pulls; in a race the racer's own
// character counts it and the coin only vanishes.

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace sk {
class Collider;
class MeshRenderer;
}  // namespace sk

namespace skarvel {

class GestionneurBooster;

class Ppieces : public sk::Component {
public:
    sk::Ref<sk::Collider> colliderPlayer;   // set by the magnet field that caught this coin
    sk::Ref<GestionneurBooster> gestion;
    sk::TemplateRef particle;               // the pick-up burst (from the sibling AnimeAfterGet)
    sk::Ref<sk::MeshRenderer> mesh;
    sk::Ref<sk::Collider> colid;
    bool disponible = false;                // true from the first frame; a racer clears it when counting
    bool Waiting = false;                   // race: a magnet-pulled coin waiting to vanish

    void Start() override;
    void OnTriggerEnter(sk::Collider& other) override;

private:
    sk::Sequence WaitBeforeDestroy();
    bool IsMultiplayer() const;
    void TakeSinglePlayer(sk::Collider& other);
};

}  // namespace skarvel
