#pragma once
// How a point of the 3D world shows on screen, for canvases placed in the world (a name tag over
// a character, an animal's life bar). The renderer provides it for the active camera
// (world.Provide<sk::UIWorldProjector>(this)); without one, world canvases are not shown.

#include <glm/glm.hpp>

namespace sk {

class UIWorldProjector {
public:
    virtual ~UIWorldProjector() = default;
    // The point on screen (UI space: pixels, y up) and how many pixels one world unit spans at
    // that distance; false when the point is behind the camera or no camera draws.
    virtual bool Project(const glm::vec3& worldPoint, glm::vec2& screen, float& pixelsPerUnit) const = 0;
};

}  // namespace sk
