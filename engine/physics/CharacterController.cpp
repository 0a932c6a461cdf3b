/*
 * Moves an upright capsule and records what it touched and how fast it went. Move lets a
 * CharacterMotor resolve the path when there is a physics world, then updates the transform and
 * the physics proxy. SimpleMove adds gravity and goes through Move, reading the grounding that the
 * previous Move left in flags_.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeDesc.h"

namespace sk {

CharacterController::CharacterController() = default;

CollisionFlags CharacterController::Move(const glm::vec3& displacement) {
    if (!enabled() || !gameObject().activeInHierarchy()) {
        // Cleared so that isGrounded and velocity do not keep reporting an earlier move.
        flags_ = CollisionFlags::None;
        velocity_ = glm::vec3(0.0f);
        return flags_;
    }
    Transform& t = transform();
    const glm::vec3 start = WorldCenter();
    glm::vec3 end = start + displacement;
    CollisionFlags flags = CollisionFlags::None;
    if (PhysicsWorld* pw = physicsWorld()) {
        CharacterMotor motor(*this, *pw);
        end = motor.Move(start, displacement, flags);
        proxy()->movedSinceStep = true;
        // The motor works on the capsule's centre, so the distance achieved is added to the
        // object's position, which may differ from it by `center`.
        t.SetPosition(t.position() + (end - start));
        // The centre is read again after the transform has moved; the identity rotation keeps the
        // capsule upright however the object is turned.
        pw->Place(*proxy(), WorldCenter(), glm::quat(1, 0, 0, 0));
    } else {
        t.SetPosition(t.position() + displacement);
    }
    flags_ = flags;
    const float dt = time().deltaTime;
    velocity_ = dt > 0.0f ? (end - start) / dt : glm::vec3(0.0f);
    return flags_;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    const float dt = time().deltaTime;
    const glm::vec3 g = physicsWorld() ? physicsWorld()->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
    // Gravity builds up while falling and starts again from nothing on the ground.
    if (isGrounded()) fallSpeed_ = 0.0f;
    // From rest with g.y = -9.81 and dt = 0.02 this gives -0.196, a push down of about 0.004 units
    // that lets Move find the ground again.
    fallSpeed_ += g.y * dt;
    Move(glm::vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    return isGrounded();
}

glm::vec3 CharacterController::WorldCenter() const { return transform().TransformPoint(center); }

float CharacterController::WorldRadius() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    return std::abs(radius) * std::max(s.x, s.z);
}

float CharacterController::WorldHeight() const {
    const float h = std::abs(height) * std::abs(transform().lossyScale().y);
    // A capsule cannot be shorter than its two caps: radius 0.5 with height 0.6 gives 1.0.
    // Describe applies the same limit.
    return std::max(h, 2.0f * WorldRadius());
}

ShapeDesc CharacterController::Describe(const glm::vec3& s) const {
    const glm::vec3 a = glm::abs(s);
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.axis = 1;
    d.radius = std::abs(radius) * std::max(a.x, a.z);
    d.height = std::max(std::abs(height) * a.y, 2.0f * d.radius);
    d.offset = center * s;
    return d;
}

}  // namespace sk
