#pragma once
// A capsule collider along one of the object's local axes.

#include "engine/physics/Collider.h"
#include "engine/physics/ShapeDesc.h"

namespace sk {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;    // scaled by the larger of the two other axes' scales
    float height = 2.0f;    // total length including the caps, scaled along the axis
    CapsuleAxis direction = CapsuleAxis::Y;

    ShapeDesc Describe(const glm::vec3& lossyScale) const override;
};

}  // namespace sk
