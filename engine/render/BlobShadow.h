#pragma once
// A soft dark disc on the surface below the object (characters, pickups): the top of the highest
// mesh under it, within `maxDistance`. It fades and widens as the object rises.

#include <glm/glm.hpp>

#include "engine/render/RenderComponent.h"

namespace sk {

class BlobShadow : public RenderComponent {
public:
    float radius = 0.5f;        // metres, on the ground right under the object
    float opacity = 0.5f;       // 0..1 darkness at zero height
    float maxDistance = 10.0f;  // no shadow when the ground is further below
    glm::vec3 offset{0.0f};     // from the object's position, in world axes

    void Gather(FrameBuilder& frame) override;
};

}  // namespace sk
