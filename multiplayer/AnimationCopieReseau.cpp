#include "multiplayer/AnimationCopieReseau.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "player/Deplacement.h"

namespace skarvel {

void AnimationCopieReseau::Start() {
    move_.Reset(GetComponent<Deplacement>());
    if (!AnimPerso) AnimPerso.Reset(GetComponentInChildren<sk::Animator>(true));
}

bool AnimationCopieReseau::Active() const {
    const Deplacement* d = move_.get();
    return d && d->Multijoueur && !d->IsLocal();
}

void AnimationCopieReseau::Trigger(const char* name) {
    if (AnimPerso) AnimPerso->SetTrigger(name);
}

void AnimationCopieReseau::LateUpdate() {
    if (!Active()) return;
    const glm::vec3 at = transform().position();
    const float dt = time().deltaTime;
    if (!seen_ || dt <= 0.0f) {
        seen_ = seen_ || dt > 0.0f;
        last_ = at;
        return;
    }
    const glm::vec3 step = (at - last_) / dt;
    last_ = at;
    // Poses arrive a few times a second and are blended in between: the speed is smoothed so a
    // copy does not flicker between running and standing from one frame to the next.
    const float blend = std::clamp(lissage * dt, 0.0f, 1.0f);
    speed_ += (glm::length(glm::vec2(step.x, step.z)) - speed_) * blend;
    if (!running_ && speed_ > vitesseCourse) {
        Trigger("Run");
        running_ = true;
    } else if (running_ && speed_ < vitesseCourse * 0.5f) {
        Trigger("Idle");
        running_ = false;
    }
    const bool rising = step.y > vitesseSaut;
    // A jump from a run lands back in the run, a standing one back at rest.
    if (rising && !rising_) Trigger(running_ ? "Jump" : "Jump2");
    rising_ = rising;
}

}  // namespace skarvel
