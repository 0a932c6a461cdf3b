#pragma once
// A sphere collider; its radius scales with the largest axis of the object's scale.

#include "engine/physics/Collider.h"
#include "engine/physics/ShapeDesc.h"

namespace sk {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeDesc Describe(const glm::vec3& lossyScale) const override;
};

}  // namespace sk
