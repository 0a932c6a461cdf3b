#include "player/Depla.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"

namespace skarvel {

namespace {
constexpr float kTurnRate = 150.0f;   // degrees per second at full deflection
}

void Depla::Awake() {
    if (!player) player.Reset(GetComponent<sk::CharacterController>());
    if (!anim) anim.Reset(GetComponentInChildren<sk::Animator>(true));
}

void Depla::Update() {
    const float dt = time().deltaTime;
    // A constant fall, no accumulation: the mover only has to reach the ground.
    if (player && !player->isGrounded()) player->Move(glm::vec3(0.0f, gravity, 0.0f) * dt);
    const sk::Input& in = sk::Input::Of(world());
    transform().Rotate(glm::vec3(0.0f, in.GetAxis("Horizontal") * kTurnRate * dt, 0.0f));
    if (!anim) return;
    if (in.GetAxis("Vertical") != 0.0f)
        anim->SetTrigger("run");
    else if (!anim->IsParameterControlledByCurve("idle"))
        anim->SetTrigger("idle");
}

}  // namespace skarvel
