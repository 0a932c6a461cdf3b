#include "player/Deplacement.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ParticleSystem.h"
#include "game/GestionGame.h"

namespace skarvel {

namespace {
// Below this height the character has fallen off the course.
constexpr float kFallHeight = -10.0f;
// Fall recovery, impulsion effect, animal hit and ad lock lengths, in seconds.
constexpr float kRecovery = 5.0f;
constexpr float kImpulsionShown = 1.5f;
constexpr float kAnimalHitDelay = 1.0f;
constexpr float kAdLock = 30.0f;
// How far an obstacle throws the character along the course, and how hard a pad launches it.
constexpr float kFallPush = 2.5f;
constexpr float kImpulsionFactor = 2.5f;
constexpr float kSlideSpeed = 1.5f;
// Before play starts the character sinks onto the floor at this speed (units/s), so that it
// stands there and knows it (a jump pressed during the opening idle is a standing jump).
constexpr float kSettleSpeed = 2.0f;
}  // namespace


void Deplacement::Awake() {
    if (!player) player.Reset(GetComponent<sk::CharacterController>());
    if (!colliderPlayer) colliderPlayer.Reset(GetComponent<sk::CapsuleCollider>());
    if (!AnimPerso) AnimPerso.Reset(GetComponentInChildren<sk::Animator>(true));
    GestionGame* state = GestionGame::Instance(world());
    gestionGame_.Reset(state);
    Multijoueur = state && state->Multijoueur;
    FindCollaborators();
}

void Deplacement::Start() {
    StartThrow();
    StartCoroutine(OpeningIdle());
    FindCollaborators();
    turbo = 1.0f;
    canJump = true;
}

sk::Sequence Deplacement::OpeningIdle() {
    co_await sk::WaitForSeconds{static_cast<float>(temps_Idle)};
    parametreIdle = true;
    ReportIdleOver();
}

void Deplacement::Update() {
    if (Multijoueur && !IsLocal()) return;
    const float dt = time().deltaTime;
    if (variableJoystick && PartieLancer && parametreIdle && !TempsRepriseApresChute)
        MovementStep(dt);
    else if (!PartieLancer && !TempsRepriseApresChute && player && !player->isGrounded())
        player->Move(glm::vec3(0.0f, -kSettleSpeed * dt, 0.0f));

    const sk::Input& in = sk::Input::Of(world());
    if (in.GetActionDown("jump")) Jump();
    UpdateTargetingVolume();
    // The throw key goes straight to the throw, past the button and its gauge.
    if (in.GetActionDown("throw")) LanceProjectile();

    if (transform().position().y < kFallHeight) LoseLife();
}

void Deplacement::MovementStep(float dt) {
    sk::CharacterController* capsule = player.get();
    if (!capsule) return;
    if (capsule->isGrounded()) {
        // The vertical speed is left as it is: once landed it stays negative and keeps the
        // capsule pressed to the ground, so isGrounded holds from one move to the next.
        doubleJump = false;
        canJump = true;
    } else {
        playerMouvement.y += Gravite * dt;
    }

    const sk::Input& in = sk::Input::Of(world());
    if (!FPS) {
        // Touch and keyboard add up: a held key plus a full joystick runs at twice the speed.
        const float h = variableJoystick->Horizontal() + in.GetAxis("Horizontal");
        const float v = variableJoystick->Vertical() + in.GetAxis("Vertical");
        DirectionPlayer = glm::vec3(h * vitesse, 0.0f, v * vitesse);
        if (DirectionPlayer != glm::vec3(0.0f)) {
            transform().SetForward(glm::vec3(h, 0.0f, v));
            if (!run) {
                Trigger("Run");
                run = true;
            }
        } else if (run) {
            Trigger("Idle");
            run = false;
        }
        // The boost scales the whole move, the jump and the fall included.
        capsule->Move((DirectionPlayer + playerMouvement) * dt * turbo);
    } else {
        const float h = variableJoystick->Horizontal();
        const float v = variableJoystick->Vertical();
        DirectionPlayer = glm::vec3(0.0f, 0.0f, 1.0f) * v;
        transform().Rotate(glm::vec3(0.0f, h * dt * vitesseRotation, 0.0f));
        transform().Translate(DirectionPlayer * vitesse * dt * turbo, sk::Space::Self);
        capsule->Move(playerMouvement * dt);
    }
}

void Deplacement::Jump() {
    if (!canJump || doubleJump || Sliding) return;
    sk::CharacterController* capsule = player.get();
    const bool grounded = capsule && capsule->isGrounded();
    if (grounded) {
        SpawnSlideEffect();
        if (run) {
            PlayPlayerClip(sonJump1);
            Trigger("Jump");
        } else {
            PlayPlayerClip(sonJumpSurplace);
            Trigger("Jump2");
        }
        CountJob(Deed::Jump);
    } else {
        playerMouvement *= 2.0f;
        doubleJump = true;
        PlayPlayerClip(sonJump2);
        Trigger("DoubleJump");
    }
    playerMouvement.y = saut;
    if (capsule) capsule->SimpleMove(glm::vec3(playerMouvement.x, saut, playerMouvement.z));
    StartCoroutine(JumpLock());
}

sk::Sequence Deplacement::JumpLock() {
    if (doubleJump) canJump = false;
    co_return;
}

void Deplacement::SlidePlayer() {
    sk::CharacterController* capsule = player.get();
    if (!capsule || !capsule->isGrounded() || Sliding || !run) return;
    CountJob(Deed::Slide);
    Sliding = true;
    canJump = false;
    PlayPlayerClip(sonSlide);
    capsule->height /= 2.0f;
    if (colliderPlayer) colliderPlayer->height /= 2.0f;
    vitesse *= kSlideSpeed;
    centreCapsule_ = capsule->center;
    capsule->center = glm::vec3(0.0f, 0.5f, 0.0f);
    if (FPS && CameraFPS) CameraFPS->transform.Translate(PositionCameraFPS, sk::Space::World);
    Trigger("Slide");
    SpawnSlideEffect();
    StartCoroutine(SlideEnd());
}

sk::Sequence Deplacement::SlideEnd() {
    co_await sk::WaitForSeconds{glisser};
    SpawnSlideEffect();
    Sliding = false;
    if (player) {
        player->height *= 2.0f;
        player->center = centreCapsule_;
    }
    if (colliderPlayer) colliderPlayer->height *= 2.0f;
    canJump = true;
    vitesse /= kSlideSpeed;
    // The camera is tested, not FPS: a slide that began in first person and ends in a chase view
    // still takes back its offset.
    if (CameraFPS) CameraFPS->transform.Translate(-PositionCameraFPS, sk::Space::World);
}

void Deplacement::GoTurbo() {
    if (!gestionGame_) gestionGame_.Reset(world().FindObjectOfType<GestionGame>(true));
    if (!gestionGame_ || gestionGame_->Turbo <= 0) return;
    if (!TakeOneTurbo()) return;
    CountJob(Deed::Turbo);
    PlayTurboCue();
    turbo = ValeurTurboDefaut;
    SetTurboVisuals(true);
    StartCoroutine(TurboEnd(BoostSeconds()));
}

sk::Sequence Deplacement::TurboEnd(float seconds) {
    co_await sk::WaitForSeconds{seconds};
    // The first pending timer to end ends the boost, even one started later.
    turbo = 1.0f;
    SetTurboVisuals(false);
}

void Deplacement::SetTurboVisuals(bool on) {
    if (LineTurbo) LineTurbo->SetActive(on);
    if (TurboAuraPlayer) {
        if (on)
            TurboAuraPlayer->Play();
        else
            TurboAuraPlayer->Stop();
    }
}

float Deplacement::ActiveBouclier() {
    if (bouclierGO) {
        bouclierGO->SetActive(true);
        if (auto* volume = bouclierGO->GetComponent<sk::Collider>()) volume->SetEnabled(true);
    }
    return bouclier;
}

void Deplacement::HideBouclier() {
    if (!bouclierGO) return;
    if (auto* volume = bouclierGO->GetComponent<sk::Collider>()) volume->SetEnabled(false);
    bouclierGO->SetActive(false);
}

void Deplacement::Trigger(const char* name) {
    if (AnimPerso) AnimPerso->SetTrigger(name);
}

void Deplacement::SpawnSlideEffect() {
    if (!EffectAfterSlide) return;
    const glm::vec3 at = positionSpawnEffectSlide ? positionSpawnEffectSlide->transform.position() : transform().position();
    world().Instantiate(EffectAfterSlide, at);
}

// --- contacts

void Deplacement::OnTriggerEnter(sk::Collider& other) {
    if (Multijoueur && !IsLocal()) return;
    if (!enters_.FirstThisStep(other, time().fixedTime)) return;
    sk::GameObject& obj = other.gameObject();
    // A pickup already taken this frame (two of our volumes can touch it in one step) is not taken twice.
    if (obj.destroying()) return;
    if (obj.CompareTag("Obstacle")) {
        turbo = 1.0f;
        if (!NouvelleChute) {
            TempsRepriseApresChute = true;
            Trigger("Chute");
            transform().SetPosition(transform().position() + glm::vec3(0.0f, 0.0f, kFallPush));
        }
        NouvelleChute = true;
        StartCoroutine(FallRecovery());
    } else if (obj.CompareTag("Impulsion")) {
        playerMouvement.y = saut * kImpulsionFactor;
        if (Impulsion) Impulsion->SetActive(true);
        StartCoroutine(ImpulsionEffect());
        PlayPropulsionCue();
    } else if (obj.CompareTag("Animal")) {
        if (!Untouchable()) AnimalEnter(other);
    } else if (obj.CompareTag("BoosterMagnet")) {
        ActivateMagnet();
        PlayEffectTimer();
        world().Destroy(&obj);
    } else if (obj.CompareTag("BoosterTime")) {
        // In a race the time pickup is left where it is.
        if (Multijoueur) return;
        PlayEffectTimer();
        AddCountdownSeconds(8.0f);
        world().Destroy(&obj);
    } else if (obj.CompareTag("ArrowRouge")) {
        if (!Adview) TakeAdArrow(obj, true);
    } else if (obj.CompareTag("ArrowBleu")) {
        if (!Adview) TakeAdArrow(obj, false);
    }
}

void Deplacement::OnTriggerStay(sk::Collider& other) {
    if (Multijoueur && !IsLocal()) return;
    if (!stays_.FirstThisStep(other, time().fixedTime)) return;
    if (other.gameObject().CompareTag("Animal")) AnimalStay(other);
}

void Deplacement::OnTriggerExit(sk::Collider& other) {
    if (Multijoueur && !IsLocal()) return;
    if (!exits_.FirstThisStep(other, time().fixedTime)) return;
    if (other.gameObject().CompareTag("Animal")) AnimalExit(other);
}

sk::Sequence Deplacement::FallRecovery() {
    co_await sk::WaitForSeconds{kRecovery};
    // Every obstacle contact has its own recovery; the first to end frees the character.
    NouvelleChute = false;
    TempsRepriseApresChute = false;
}

sk::Sequence Deplacement::ImpulsionEffect() {
    co_await sk::WaitForSeconds{kImpulsionShown};
    if (Impulsion) Impulsion->SetActive(false);
}

sk::Sequence Deplacement::AnimalHit() {
    attacking = true;
    co_await sk::WaitForSeconds{kAnimalHitDelay};
    // The bite lands even if the player got away or became untouchable meanwhile.
    LoseLife();
    attacking = false;
}

sk::Sequence Deplacement::AdLockRelease() {
    co_await sk::WaitForSeconds{kAdLock};
    Adview = false;
}

void Deplacement::AdClosed() {
    CustomMessage("New Arrow added !");
    StartCoroutine(AdLockRelease());
}

}  // namespace skarvel
