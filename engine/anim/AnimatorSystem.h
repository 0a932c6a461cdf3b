#pragma once
// Steps every active, enabled Animator and Animation once a frame, after sequences and scheduled
// calls, and applies root motion: through the object's character capsule (its Move, so the motion
// collides and slides) when it has an enabled one, else straight to the transform. Root motion is
// a displacement in the object's own axes, turned by its world rotation (not scaled).
//
//   world.AddSystem<sk::AnimatorSystem>();

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimGraphLibrary.h"
#include "engine/core/WorldSystem.h"

namespace sk {

class AnimationPlayer;

class AnimatorSystem : public WorldSystem {
public:
    void Animate(World& world, float dt) override;

    // The graphs parsed so far, shared by every animator of the world.
    AnimGraphLibrary& graphs() { return graphs_; }

    // Moves `obj` by a root motion displacement given in its local axes.
    static void ApplyRootMotion(GameObject& obj, const glm::vec3& localDelta);

private:
    AnimGraphLibrary graphs_;
    std::vector<std::pair<AnimationPlayer*, glm::vec3>> stepped_;   // this frame's, kept for its storage
};

}  // namespace sk
