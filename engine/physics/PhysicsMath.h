#pragma once
// Small pose helpers shared by the physics world's source files (internal to the physics layer).

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"

namespace sk {

// Poses closer than this count as unchanged (a transform read back through its parents is not
// bit-exact).
constexpr float kPoseEpsilon = 1e-5f;

inline bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(kPoseEpsilon)));
}
inline bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-6f; }

// The frame a body is simulated in: its object's pose, shifted to the centre of mass.
inline btTransform BodyFrame(const BodyProxy& b) {
    const Transform& t = b.owner->transform();
    const glm::quat r = t.rotation();
    return ToBt(t.position() + r * b.centerOfMass, r);
}

}  // namespace sk
