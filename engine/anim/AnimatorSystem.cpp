#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/World.h"
#if SKARVEL_ANIM_WITH_PHYSICS
#include "engine/physics/CharacterController.h"
#endif

namespace sk {

void AnimatorSystem::Animate(World& world, float dt) {
    const float wall = world.time().unscaledDeltaTime;
    // Every state machine advances first, then the root motions move their objects, then the
    // poses are written: no animator sees another half-way through the step.
    stepped_.clear();
    for (AnimationPlayer* p : world.FindObjectsOfType<AnimationPlayer>()) {
        if (!p->isActiveAndEnabled()) continue;
        stepped_.push_back({p, p->Step(p->unscaledTime ? wall : dt)});
    }
    for (const auto& [p, motion] : stepped_)
        if (p->applyRootMotion && motion != glm::vec3(0.0f)) ApplyRootMotion(p->gameObject(), motion);
    for (const auto& [p, motion] : stepped_) p->ApplyPose();
    stepped_.clear();
}

void AnimatorSystem::ApplyRootMotion(GameObject& obj, const glm::vec3& localDelta) {
    const glm::vec3 delta = obj.transform.rotation() * localDelta;
#if SKARVEL_ANIM_WITH_PHYSICS
    if (auto* capsule = obj.GetComponent<CharacterController>(); capsule && capsule->enabled()) {
        capsule->Move(delta);
        return;
    }
#endif
    obj.transform.SetPosition(obj.transform.position() + delta);
}

}  // namespace sk
