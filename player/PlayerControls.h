#pragma once
// The desktop controls of a level, on top of the input's action map: the bound key or pad button
// of an in-level action does what its on-screen button does. Running comes from the "Horizontal"
// and "Vertical" axes (arrows, WASD, left stick), jumping from the "jump" action and the stone
// throw from the "throw" action (H), all read by the movement controller itself (the throw key
// goes past the throw button and its gauge, so it is not pressed here as well: one press, one
// throw); this component covers the rest:
//   slide  -> the movement controller's slide (what the slide button calls)
//   turbo, magnet, finder, shield -> a press of that on-screen button, so its own rules
//           (stock, cooldown, visibility) apply as for a finger
//   camera -> the next camera
//   pause  -> the pause button (the abandon button in a race)
// A button that is hidden or not interactable ignores its key as it ignores a click.

#include "engine/core/Component.h"

namespace sk {
class Button;
}

namespace skarvel {

class Deplacement;
class CameraPlayer;

class PlayerControls : public sk::Component {
public:
    sk::Ref<Deplacement> deplacement;     // the character's movement controller
    sk::Ref<CameraPlayer> cameraPlayer;   // the character's camera hold
    // The on-screen buttons the keys press; looked up by these object names when not set.
    sk::Ref<sk::Button> BtnTurbo, BtnMagnet, BtnFinder, BtnBouclier, BtnPierre;

    void Awake() override;
    void Update() override;

private:
    void FindMissing();
    void PressPause(bool race);
    static void PressButton(const sk::Ref<sk::Button>& button);
};

}  // namespace skarvel
