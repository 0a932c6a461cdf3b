#pragma once
// A perspective view from its object: it looks along the object's forward (+z), with +x to the
// right of the picture and +y up. Among the cameras on active objects that are enabled, the one
// with the highest `depth` draws (the first found on a tie), so switching which camera object is
// active switches the view.
// A camera with a `targetPicture` draws into that picture instead of the window ("view_NAME", for
// UI images and materials to show): every frame while `targetShownBy` (if set) is active, or,
// when not `targetLive`, once and again only when the window's size changes.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

#include "engine/data/FieldCodec.h"
#include "engine/render/RenderComponent.h"

namespace sk {

class GameObject;
class World;

class Camera : public RenderComponent {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.33f, 0.55f, 0.80f, 1.0f};
    int depth = 0;
    std::string targetPicture;     // "" : the window
    bool targetLive = true;
    glm::vec2 targetSize{0.0f, 0.0f};   // pixels; 0 : the window's size
    Ref<GameObject> targetShownBy;
    int targetDrawCount = 0;       // times the renderer has drawn the picture (set by it)

    // World space to the GL eye space (right-handed, looking down -z): the world is left-handed,
    // so the view flips z after undoing the camera's own pose (its scale is ignored).
    glm::mat4 ViewMatrix() const;
    // GL clip space for a picture of the given width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point in viewport terms: x 0..1 left to right, y 0..1 bottom to top, z the distance
    // in front of the camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& point, float aspect) const;

    // The camera that draws the window: highest depth among enabled cameras on active objects
    // that draw no picture; null if none.
    static Camera* Current(World& world);

    void Gather(FrameBuilder& frame) override;
};

}  // namespace sk
