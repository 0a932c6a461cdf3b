/*
 * Turns a sphere collider and its object's scale into a shape description: radius 0.5 at scale (1,
 * -3, 2) becomes 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace sk {

ShapeDesc SphereCollider::Describe(const glm::vec3& s) const {
    const glm::vec3 a = glm::abs(s);
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.radius = std::abs(radius) * std::max({a.x, a.y, a.z});
    // Uses the signed scale, so a negative axis mirrors the centre.
    d.offset = center * s;
    return d;
}

}  // namespace sk
