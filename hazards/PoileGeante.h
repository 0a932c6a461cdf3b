#pragma once
// A giant pan platform. A player stepping on it (or, for a bridge, entering its volume) starts a
// countdown; with less than a second left it drops away, stays down 1.5 s, then climbs back to its
// start height. Its fall and climb are counted in frames, half a unit each.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Text.h"

namespace skarvel {

class GestionneurMusique;

class PoileGeante : public sk::Component {
public:
    float Temps = 0.0f;                 // countdown length
    float sauvTemps = 0.0f;             // remaining countdown
    sk::Ref<sk::Text> TxtCompteur;      // whole seconds left (optional)
    sk::Ref<sk::Animator> anim;         // "Toucher" and "Reset" (optional)
    bool pont = false;                  // bridge: entering its volume starts the countdown too
    bool toucher = false;
    bool chauffer = false;
    bool plonger = false;
    float positionDepart = 0.0f;
    sk::Ref<GestionneurMusique> soundManager;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(sk::Collision& collision) override;
    void OnTriggerEnter(sk::Collider& other) override;

private:
    void StartCountdown();
    sk::Sequence ResetSequence();
};

}  // namespace skarvel
