#pragma once
// The character's movement controller: joystick and keyboard running, first-person steering,
// gravity, the jump and double jump, the slide, the turbo boost, the fall after an obstacle, the
// impulsion pads, the four-zone contact with wild animals, the booster pickups, the ad arrows and
// the stone throw at a target in range.
// In a race every character exists on every device: each copy runs the opening idle, but only the
// copy owned by the local player reads input and reacts to contacts.
//
// The character template carries the tunables (vitesse, vitesseRotation, saut, glisser, bouclier,
// ValeurTurboDefaut, TimeTurbo, temps_Idle, Gravite, PositionCameraFPS); nothing here pretends to
// know good values for them.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "services/network/NetworkTypes.h"
#include "player/StepContactFilter.h"

namespace sk {
class Animator;
class CharacterController;
class CapsuleCollider;
class Collider;
class GameObject;
class OnScreenJoystick;
class ParticleSystem;
}  // namespace sk

namespace skarvel {

class GestionGame;
class GestionneurBooster;
class PersonnageOnePlayer;
class PersonnageMultiplayer;

class Deplacement : public sk::Component {
public:
    Deplacement();
    ~Deplacement() override;

    sk::Ref<GestionneurBooster> gestionneurBooster;
    sk::Ref<PersonnageOnePlayer> OnePlayerScript;
    sk::Ref<PersonnageMultiplayer> MultiPlayerScript;

    float vitesse = 0.0f;             // run speed at full input, units/s (x1.5 while sliding)
    float vitesseRotation = 0.0f;     // first-person turn rate, degrees/s at full deflection
    float saut = 0.0f;                // take-off vertical speed, units/s
    float glisser = 0.0f;             // slide duration, s
    float bouclier = 0.0f;            // shield duration, s (read by the shield button)
    float turbo = 1.0f;               // current speed multiplier; 1 = no boost
    float ValeurTurboDefaut = 1.0f;   // multiplier while a boost runs
    // Boost length used only when the booster manager (which owns the real value) is out of reach.
    float TimeTurbo = 0.0f;
    int temps_Idle = 0;               // opening idle, s
    bool parametreIdle = false;       // the opening idle is over
    sk::Ref<sk::GameObject> LineTurbo;
    sk::Ref<sk::ParticleSystem> TurboAuraPlayer;
    float Gravite = 0.0f;             // airborne acceleration, units/s^2 (negative pulls down)
    sk::Ref<sk::CharacterController> player;
    sk::Ref<sk::CapsuleCollider> colliderPlayer;   // the second volume, same height as the capsule
    bool TempsRepriseApresChute = false;           // recovering from a fall: everything frozen
    bool NouvelleChute = false;                    // a fall recovery is pending
    sk::Ref<sk::Animator> AnimPerso;
    glm::vec3 DirectionPlayer{0.0f};
    glm::vec3 playerMouvement{0.0f};
    bool doubleJump = false;
    sk::Ref<sk::OnScreenJoystick> variableJoystick;
    bool FPS = false;
    sk::Ref<sk::GameObject> CameraFPS;
    glm::vec3 PositionCameraFPS{0.0f};
    bool PartieLancer = false;
    bool Multijoueur = false;
    sk::Ref<sk::GameObject> Impulsion;
    bool Sliding = false;
    bool canJump = true;
    bool run = false;
    sk::TemplateRef EffectAfterSlide;
    sk::Ref<sk::GameObject> positionSpawnEffectSlide;
    sk::Ref<sk::GameObject> bouclierGO;
    sk::ClipRef sonSlide, sonJump1, sonJump2, sonJumpSurplace;
    bool Adview = false;
    bool attacking = false;
    // The networked object this character is in a race (0 outside one).
    sk::net::ViewId viewId;

    // --- the stone throw
    bool playerRouge = false, playerVert = false, playerBleu = false;   // this racer's colour
    sk::Ref<sk::GameObject> SpawnPierrePosition;   // where a thrown stone appears
    sk::TemplateRef pierreGO;                      // the stone
    // Targets inside the targeting volume; the targets add and remove themselves.
    std::vector<sk::Ref<sk::GameObject>> listeCible;
    sk::Ref<sk::GameObject> cible;                 // the chosen target
    bool cibleVerrouiller = false;                 // a first target has been chosen (for good)
    bool canEntry = false;                         // the targeting volume is on exactly when set
    sk::Ref<sk::Collider> colliderChampDeTire;     // the targeting volume, tagged "ChampTire"
    sk::Ref<sk::GameObject> BtnPierre;             // the throw button, shown with a target in range
    sk::TemplateRef FlecheCible;                   // marker arrow over a racer aimed at
    bool isFlecheShow = false;                     // a marker arrow is showing

    // From the jump button and the jump key (Space, pad A).
    void Jump();
    // From the slide button: only while grounded, running and not already sliding.
    void SlidePlayer();
    // From the turbo button: spends one turbo when the inventory has one.
    void GoTurbo();
    // Shows the shield bubble and its volume; returns its duration.
    float ActiveBouclier();
    void HideBouclier();

    // From the throw button and the throw key: picks a target and throws at it 0.2 s later.
    void LanceProjectile();
    // Spawns one stone at `position` aimed at `_cible` (or, in a race, at the racer with view id
    // `id`). Runs locally for a hazard, and on every device's copy of the thrower for a racer.
    void PierreGO(const glm::vec3& position, bool multi, sk::GameObject* _cible, int id);
    // The remote "PierreGO" arriving for this character's network object; false when it is not
    // one (another object, another method, a sender who does not own this character, bad args).
    bool ReceiveRemoteCall(const sk::net::RemoteCallEvent& call);

    // Whether this copy is driven from this device (always outside a race).
    bool IsLocal() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(sk::Collider& other) override;
    void OnTriggerStay(sk::Collider& other) override;
    void OnTriggerExit(sk::Collider& other) override;

private:
    sk::Sequence OpeningIdle();
    sk::Sequence JumpLock();
    sk::Sequence SlideEnd();
    sk::Sequence TurboEnd(float seconds);
    sk::Sequence FallRecovery();
    sk::Sequence ImpulsionEffect();
    sk::Sequence AnimalHit();
    sk::Sequence AdLockRelease();
    sk::Sequence TargetSearch();
    sk::Sequence MarkerEnd(sk::Ref<sk::GameObject> arrow);

    void MovementStep(float dt);
    void Trigger(const char* name);
    void SpawnSlideEffect();
    void PlayPlayerClip(const sk::ClipRef& clip);
    void SetTurboVisuals(bool on);
    void TakeAdArrow(sk::GameObject& arrow, bool rouge);
    void AdClosed();

    // Calls into the contact rules, the managers and the animals (DeplacementLinks.cpp): each is
    // skipped when the collaborator is not there.
    void FindCollaborators();
    void ReportIdleOver();
    void LoseLife();
    bool Untouchable() const;
    enum class Deed { Jump, Slide, Turbo, ArrowRouge, ArrowBleu };
    void CountJob(Deed deed);
    bool TakeOneTurbo();
    float BoostSeconds() const;
    void PlayTurboCue();
    void PlayPropulsionCue();
    void PlayAnimalClip(const sk::ClipRef& clip);
    void PlayEffectTimer();
    void AddCountdownSeconds(float s);
    void ActivateMagnet();
    void CustomMessage(const char* text);
    void AnimalEnter(sk::Collider& other);
    void AnimalStay(sk::Collider& other);
    void AnimalExit(sk::Collider& other);

    // The stone throw's links (DeplacementThrow.cpp).
    void StartThrow();
    void UpdateTargetingVolume();
    void ThrowAt(sk::GameObject& target);
    void PlayLaunchCue();
    void ListenToRace();
    void StopListening();
    struct RaceListener;
    std::unique_ptr<RaceListener> raceListener_;

    StepContactFilter enters_, stays_, exits_;   // each contact once per physics step

    sk::Ref<GestionGame> gestionGame_;
    float heightCapsule_ = 0.0f;
    glm::vec3 centreCapsule_{0.0f};
};

}  // namespace skarvel
