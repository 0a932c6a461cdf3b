#pragma once
// Puts world points on screen for the UI's world canvases (name tags, life bars) through the
// camera that draws, at the UI's screen size. The windowed host provides it to the world; a
// headless run may too, so world canvases lay out the same way without a window.
//
//   sk::CameraProjector projector(world);
//   world.Provide<sk::UIWorldProjector>(&projector);

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/UIWorldProjector.h"

namespace sk {

class World;
class Camera;

class CameraProjector : public UIWorldProjector {
public:
    explicit CameraProjector(World& world) : world_(world) {}

    bool Project(const glm::vec3& worldPoint, glm::vec2& screen, float& pixelsPerUnit) const override;

private:
    Camera* Current() const;

    World& world_;
    // The drawing camera is looked up once a frame, not once per world canvas.
    mutable Ref<Camera> camera_;
    mutable uint64_t frame_ = UINT64_MAX;
};

}  // namespace sk
