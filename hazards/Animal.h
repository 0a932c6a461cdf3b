#pragma once
// A wild animal lying on the course. The player's movement controller reads its four zones and
// calls the operations below; the animal only turns to face whoever it attacks, and any travel
// comes from its animations' root motion and from its own fall. It dies when it drops off the
// world, falls into water, is run over or has its life bar emptied, and comes back at its spot.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"

namespace skarvel {

class GestionGame;
class GestionneurBonus;

// Where a dead animal comes back: a spot object (followed while it exists) or a fixed point.
struct AnimalSpot {
    sk::Ref<sk::GameObject> object;
    bool fixed = false;
    glm::vec3 point{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    AnimalSpot& operator=(sk::GameObject* o) { object.Reset(o); fixed = false; return *this; }
    AnimalSpot& operator=(const glm::vec3& p) { object.Reset(); fixed = true; point = p; return *this; }
    // The spot still exists (a fixed point always does).
    bool exists() const { return fixed || object; }
    glm::vec3 Position() const { return object ? object->transform.position() : point; }
    glm::quat Rotation() const { return object ? object->transform.rotation() : rotation; }
};

class Animal : public sk::Component {
public:
    sk::Ref<sk::Collider> colliderLoin;       // far zone: wakes / puts back to rest
    sk::Ref<sk::Collider> colliderMillieur;   // middle zone: locks on and attacks
    sk::Ref<sk::Collider> colliderProche;     // near zone: lunges
    sk::Ref<sk::Collider> colliderToucher;    // touch zone: bites; the volume cars test
    AnimalSpot position;                      // respawn spot, set by the spawner
    sk::Ref<GestionneurBonus> gestion;        // route to the game state and its jobs; found by type
    sk::Ref<sk::Animator> anim;
    sk::Ref<sk::CharacterController> ch;
    float Gravite = 0.0f;                     // added per second to the fall while airborne
    glm::vec3 gravity{0.0f};                  // fall displacement, applied as is every frame
    bool isAttaque = false;
    sk::Ref<sk::GameObject> focus;            // the player attacked
    bool crash = false;                       // dying: no fall, no turn, no second death
    bool isJump = false;
    bool Toucher = false;                     // hit less than 2 s ago
    float vie = 1.0f;
    float degat = 0.0f;
    sk::Ref<sk::Image> lifeBar;
    sk::Ref<sk::Animation> animLifeBar;
    sk::ClipRef sonReveil;
    sk::ClipRef sonHit;
    sk::TemplateRef effetToucher;
    sk::Ref<sk::GameObject> positionEffet;
    sk::TemplateRef effectDead;
    sk::Ref<sk::GameObject> GoAlertJaune;
    sk::Ref<sk::GameObject> GoAlertRouge;

    Animal();
    void Start() override;
    void Update() override;
    void OnTriggerEnter(sk::Collider& other) override;

    void ReveilLion();
    void AttaqueLion(sk::Transform* cible);
    void LanceAttaqueLion();
    void CoucheLion();
    void BalanceEffet();
    void AnimalDead();
    void MiseAjourLife();
    void Jump();

private:
    sk::Sequence DeathSequence();
    sk::Sequence HitCooldown();
    sk::Sequence JumpEnd();
    void StartDeath();
    void Trigger(const char* name);
    void Show(const sk::Ref<sk::GameObject>& marker, bool on);
    void SetBar(float fill);
    glm::vec3 EffectPoint() const;
    void CountDeath();
    bool WaterReachesBody(sk::Collider& water) const;
};

}  // namespace skarvel
