#pragma once
// An animated destructive object (a swinging log, a spinning blade). It hurts animals it hits, and
// the player's shield bubble stops it for 3 s; a second shield contact while stopped changes
// nothing. What it does to the player is the player's own contact rule.

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

namespace skarvel {

class ItemDestructeur : public sk::Component {
public:
    sk::Ref<sk::AnimationPlayer> anim;
    bool animPaused = false;

    void Start() override;
    void OnCollisionEnter(sk::Collision& collision) override;
    void OnTriggerEnter(sk::Collider& other) override;

private:
    void Touch(sk::GameObject& other);
    sk::Sequence Freeze();
};

}  // namespace skarvel
