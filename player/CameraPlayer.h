#pragma once
// The character's hold on the level's four cameras: binds them to itself when the level starts,
// cycles the active one (first person hides the body and switches the steering), and in a race
// hands over to the overview camera once the local player is done. Only the local player's
// character binds the cameras.

#include <vector>

#include "engine/core/Component.h"

namespace skarvel {

class GestionCamera;

class CameraPlayer : public sk::Component {
public:
    CameraPlayer();

    std::vector<sk::Ref<sk::GameObject>> CameraPlayers;
    sk::Ref<sk::GameObject> CanvasJoystick;
    sk::Ref<GestionCamera> GestionCam;
    sk::Ref<sk::GameObject> mesh;   // the visible body, hidden in first person

    void FindCamera(GestionCamera* ges);
    // Activates the camera after the active one (0, 1, 2, 3, 0 ...).
    void ChangeCamera();
    // Race: every camera off, the race overview camera on, the controls hidden.
    void SetCameraVue();
    // Takes the cameras again from the stage set-up when fewer than two are held.
    void VerifiEtatCamera();

    void Start() override;

private:
    bool IsLocal() const;
};

}  // namespace skarvel
