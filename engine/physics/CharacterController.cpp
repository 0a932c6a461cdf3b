#include "engine/physics/CharacterController.h"

#include "engine/core/World.h"
#include "engine/physics/ShapeDesc.h"

namespace sk {

CharacterController::CharacterController() = default;

CollisionFlags CharacterController::Move(const glm::vec3& displacement) {
    transform().SetPosition(transform().position() + displacement);
    flags_ = CollisionFlags::None;
    return flags_;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    Move(glm::vec3(speed.x, 0.0f, speed.z) * time().deltaTime);
    return isGrounded();
}

glm::vec3 CharacterController::WorldCenter() const { return transform().TransformPoint(center); }
float CharacterController::WorldRadius() const { return radius; }
float CharacterController::WorldHeight() const { return height; }

ShapeDesc CharacterController::Describe(const glm::vec3&) const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.radius = radius;
    d.height = height;
    return d;
}

}  // namespace sk
