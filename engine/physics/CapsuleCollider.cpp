/*
 * Applies the object's scale to the capsule, treating its length and its thickness separately.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace sk {

ShapeDesc CapsuleCollider::Describe(const glm::vec3& s) const {
    const glm::vec3 a = glm::abs(s);
    const int axis = static_cast<int>(direction);
    // Along Y with scale (2, 3, -4), the radius is multiplied by 4 and the height by 3.
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, a[i]);
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.axis = axis;
    d.radius = std::abs(radius) * across;
    d.height = std::abs(height) * a[axis];
    d.offset = center * s;
    return d;
}

}  // namespace sk
