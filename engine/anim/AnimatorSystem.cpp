#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/World.h"
#if SKARVEL_ANIM_WITH_PHYSICS
#include "engine/physics/CharacterController.h"
#endif

namespace sk {

void AnimatorSystem::Animate(World& world, float dt) {
    const float wall = world.time().unscaledDeltaTime;
    for (AnimationPlayer* p : world.FindObjectsOfType<AnimationPlayer>()) {
        if (!p->isActiveAndEnabled()) continue;
        const glm::vec3 motion = p->Step(p->unscaledTime ? wall : dt);
        if (p->applyRootMotion && motion != glm::vec3(0.0f)) ApplyRootMotion(p->gameObject(), motion);
        p->ApplyPose();
    }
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
