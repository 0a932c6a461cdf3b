#pragma once
// A follow camera of the level. Its object's name chooses the view: "Camera1" glides after the
// character 20 up and 60 back along the course, "Camera3" and "Camera4" 20 up and 20 back (each
// plus its own `pos` offset), "CameraFPS" rides 3.7 above the character it is attached to. Any
// other name leaves the camera where it is. The camera's orientation is the scene's.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace skarvel {

class CameraScript : public sk::Component {
public:
    sk::Ref<sk::GameObject> personnage;   // the followed character, set by CameraPlayer.FindCamera
    glm::vec3 pos{0.0f};                  // chase views: offset; first person: the working target
    glm::vec3 CameraPositionCoter{0.0f};  // side view position (only z is computed)
    glm::vec3 RotationCameraCoter{0.0f};  // side view turn, degrees per axis
    bool CameraCoter = false;             // the side view has been applied
    glm::vec3 PosD{0.0f};                 // chase views: the target; first person: offset (0, 3.7, 0)
    glm::vec3 Smooth{0.0f};               // the blended position written to the camera

    // Places the first-person camera at its resting point before the follow takes it over.
    void Setposition();
    // One-time side view, for a scene control.
    void SetCameraCoter();

    // The share of the remaining way covered this frame: never more than the whole way, so a
    // long frame lands on the target instead of overshooting it.
    static float BlendFactor(float smoothDeltaTime);

    void Start() override;
    void LateUpdate() override;

private:
    bool Target(const glm::vec3& c, glm::vec3& t);
};

}  // namespace skarvel
