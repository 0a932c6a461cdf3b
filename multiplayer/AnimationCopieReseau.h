#pragma once
// Plays another racer's motion on this device's copy of its character: the copy is moved by the
// room's streamed poses, not by its own controller, so nothing else tells its animator when it
// runs, stops or leaves the ground. The speed the copy actually moves at decides: faster than
// `vitesseCourse` across the ground it runs, below it it idles, rising faster than `vitesseSaut`
// it jumps. Does nothing on the local player's own character, nor outside a race.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sk {
class Animator;
}

namespace skarvel {

class Deplacement;

class AnimationCopieReseau : public sk::Component {
public:
    float vitesseCourse = 1.5f;   // units/s across the ground
    float vitesseSaut = 4.0f;     // units/s upwards
    float lissage = 10.0f;        // how fast the measured speed follows the moves, per second
    sk::Ref<sk::Animator> AnimPerso;

    // Whether this character is another racer's copy, animated from its moves.
    bool Active() const;
    bool running() const { return running_; }
    float vitesse() const { return speed_; }

    void Start() override;
    void LateUpdate() override;

private:
    void Trigger(const char* name);

    sk::Ref<Deplacement> move_;
    glm::vec3 last_{0.0f};
    bool seen_ = false;
    bool running_ = false;
    bool rising_ = false;
    float speed_ = 0.0f;
};

}  // namespace skarvel
