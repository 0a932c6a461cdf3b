/*
 * Turns an object's pose and lens fields into view and projection matrices, chains both to map
 * world points into the viewport, and picks the window's camera by scanning the world on each
 * call.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/FrameBuilder.h"

namespace sk {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // A point 5 units ahead has local z +5 and leaves here with eye z -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // The fallback to 1 avoids dividing by a zero aspect.
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& point, float aspect) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(point, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(aspect) * eye;
    // Here w equals -eye.z, so it nears zero in the camera's plane; behind it w stays negative and
    // mirrors x and y, so check z first.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

Camera* Camera::Current(World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->enabled() && c->targetPicture.empty() && (!best || c->depth > best->depth)) best = c;
    return best;
}

// The frame asks Camera::Current for its view; a camera adds nothing to draw.
void Camera::Gather(FrameBuilder&) {}

}  // namespace sk
