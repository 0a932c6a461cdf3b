/*
 * Integrates one wheel's spin each fixed step and converts it into a push on the parent body.
 * `rpm` carries the state between steps.
 */
#include "hazards/WheelVolume.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace skarvel {

void WheelVolume::FixedUpdate() {
    const float dt = time().deltaTime;
    float omega = rpm / 60.0f * glm::two_pi<float>();
    // Torque and drag balance near torque / (inertia * drag): 10 / (1 * 0.5) is 20 radians per
    // second.
    omega += motorTorque / (inertia > 0.0f ? inertia : 1.0f) * dt;
    omega -= omega * rollingDrag * dt;
    rpm = omega * 60.0f / glm::two_pi<float>();
    if (sk::Rigidbody* body = gameObject().GetComponentInParent<sk::Rigidbody>()) {
        // Each of four wheels carries a quarter of the car towards the rim speed.
        const glm::vec3 forward = body->transform().forward();
        const float rim = omega * radius;
        const float along = glm::dot(body->velocity, forward);
        // At 20 radians per second and radius 0.35 the rim moves at 7; a car doing 3 gets +1 from
        // this wheel. A car faster than the rim is slowed.
        body->AddForce(forward * (rim - along) * 0.25f, sk::ForceMode::VelocityChange);
    }
}

}  // namespace skarvel
