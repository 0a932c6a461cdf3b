#pragma once
// An oriented box collider.

#include "engine/physics/Collider.h"
#include "engine/physics/ShapeDesc.h"

namespace sk {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};   // full extents in the object's local space

    ShapeDesc Describe(const glm::vec3& lossyScale) const override;
};

}  // namespace sk
