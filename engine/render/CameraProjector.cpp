/*
 * Maps a world point to screen pixels and tells how many pixels a metre covers there, through a
 * drawing camera cached for the frame. Without a camera, or for a point no further than the near
 * plane, Project returns false and leaves its outputs untouched.
 */
#include "engine/render/CameraProjector.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"

namespace sk {

Camera* CameraProjector::Current() const {
    const uint64_t frame = world_.time().frameCount;
    Camera* cam = camera_.get();
    // A camera switched off or away during the frame is not used a moment longer.
    if (frame != frame_ || !cam || !cam->isActiveAndEnabled()) {
        frame_ = frame;
        cam = Camera::Current(world_);
        camera_.Reset(cam);
    }
    return cam;
}

bool CameraProjector::Project(const glm::vec3& point, glm::vec2& screen, float& pixelsPerUnit) const {
    const Camera* cam = Current();
    if (!cam) return false;
    const auto* ui = world_.GetSystem<UISystem>();
    const glm::vec2 size = ui ? ui->screenSize() : glm::vec2(1280.0f, 720.0f);
    const glm::vec3 v = cam->WorldToViewportPoint(point, size.x / size.y);
    if (v.z <= cam->nearClip) return false;
    screen = {v.x * size.x, v.y * size.y};
    // Half the view's height in metres at this depth: 10 m away with a 60 degree view it is 5.77,
    // so a 720 pixel screen gives about 62 pixels per metre.
    const float halfHeight = v.z * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    pixelsPerUnit = size.y / (2.0f * halfHeight);
    return true;
}

}  // namespace sk
