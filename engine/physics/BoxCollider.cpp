/*
 * Applies the object's scale to the box; abs keeps the half extents positive under mirroring.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/glm.hpp>

namespace sk {

ShapeDesc BoxCollider::Describe(const glm::vec3& s) const {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.halfExtents = glm::abs(size * s) * 0.5f;
    d.offset = center * s;
    return d;
}

}  // namespace sk
