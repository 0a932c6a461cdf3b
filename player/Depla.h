#pragma once
// A keyboard-only mover for display characters: it turns with the "Horizontal" axis, falls at a
// constant speed while off the ground and switches its run/idle animation with "Vertical". It
// never moves the object forward; its animation (or nothing) does.

#include "engine/core/Component.h"

namespace sk {
class Animator;
class CharacterController;
}  // namespace sk

namespace skarvel {

class Depla : public sk::Component {
public:
    sk::Ref<sk::Animator> anim;
    sk::Ref<sk::CharacterController> player;
    float gravity = 0.0f;   // fall speed, units/s (negative falls)

    void Awake() override;
    void Update() override;
};

}  // namespace skarvel
