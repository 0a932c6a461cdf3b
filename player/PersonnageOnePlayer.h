#pragma once
// The single-player contact rules of the character: arriving at the flag, and the hits that cost
// a life (destructive items, the sea, cars, and the falls and bites the movement controller
// reports). Idle in a race, where the networked character has rules of its own.

#include "engine/core/Component.h"
#include "player/StepContactFilter.h"

namespace skarvel {

class GestionneurOnePlayer;

class PersonnageOnePlayer : public sk::Component {
public:
    PersonnageOnePlayer();

    bool Gagner = false;                 // the flag won the level; later contacts are ignored
    bool Intouchable = false;            // hits are ignored (shield, grace after a hit or respawn)
    sk::Ref<sk::GameObject> CanvasName;  // the name tag, hidden in single player
    bool etatPiece = false;              // every star of the level is collected
    bool StagePointArriver = false;      // the flag counts in this level
    bool multijoueur = false;
    bool CR_PA = false;
    bool Point_arriver = false;
    bool Compte_rebour = false;          // scene switch of the flag rule
    sk::Ref<GestionneurOnePlayer> gestionneur;

    // One life lost (falls below the course, animal bites).
    void PerdreVie();
    // Clears Intouchable `time` seconds from now.
    sk::Sequence ResetToucherCar(int time);

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(sk::Collision& collision) override;
    void OnTriggerEnter(sk::Collider& other) override;

private:
    StepContactFilter enters_;   // the capsule and the body volume report each contact
    bool Active() const { return !multijoueur && enabled(); }
    void FindManager();
    // The step every hit shares: boost off, hit cue, then a respawn or the lose panel.
    void LifeLoss();
    void HitWithGrace();
    // True when the contact was the flag (whatever it decided).
    bool FlagContact(sk::GameObject& other);
};

}  // namespace skarvel
