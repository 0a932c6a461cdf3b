#pragma once
// A touch joystick on the controls canvas. A finger (or the mouse's left button) that goes down
// inside its area takes hold of it; while it stays down, its offset from the joystick's centre,
// divided by the knob's reach, gives `Horizontal()` and `Vertical()` in -1..1 (the length of the
// pair at most 1). Letting go, disabling the component or deactivating its object puts it back at
// rest. Other fingers are free for the buttons meanwhile.
//
// Area: the object's laid-out rectangle when the UI provides a ScreenAreaSource, else
// `areaMin`..`areaMax` (UI pixels, y up). The centre is the area's centre, or with `floating` the
// point where the finger went down. The reach is `handleRange` times half the area's smaller side.
//
// Scene data: {"type": "OnScreenJoystick", "areaMin": [0, 0], "areaMax": [400, 400],
//              "handleRange": 1, "deadZone": 0.1, "axisOptions": "both", "floating": false,
//              "handle": "Canvas/Joystick/Knob", "handleTravel": 60}
//
// Values are read during the frame's input sampling, so every Update of the frame sees them.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sk {

class GameObject;
class Input;

enum class JoystickAxes { Both, Horizontal, Vertical };

class OnScreenJoystick : public Component {
public:
    glm::vec2 areaMin{0.0f};
    glm::vec2 areaMax{0.0f};
    float handleRange = 1.0f;        // the knob's reach, in half the area's smaller side
    float deadZone = 0.0f;           // deflections shorter than this read 0
    JoystickAxes axisOptions = JoystickAxes::Both;
    bool floating = false;           // centre on the point of the press
    Ref<GameObject> handle;          // the knob's picture, moved with the finger (optional)
    float handleTravel = 50.0f;      // the knob's move at full deflection, in its parent's units

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    glm::vec2 Direction() const { return value_; }
    // A finger or the mouse holds it.
    bool isHeld() const { return pointer_ != kNone; }
    // Where the knob sits relative to the centre, in UI pixels.
    glm::vec2 knobOffset() const { return knob_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Follows this frame's touches and mouse (called by the Input system after it samples).
    void Follow(const Input& input, World& world);

private:
    static constexpr int64_t kNone = INT64_MIN;
    static constexpr int64_t kMouse = INT64_MIN + 1;
    bool Area(World& world, glm::vec2& min, glm::vec2& max) const;
    void Track(const glm::vec2& position, float reach);
    void Release();
    void MoveHandle();

    int64_t pointer_ = kNone;        // the finger holding it, kMouse, or kNone
    glm::vec2 centre_{0.0f};
    glm::vec2 value_{0.0f};
    glm::vec2 knob_{0.0f};
    glm::vec2 knobFraction_{0.0f};   // knob_ over the reach, before the dead zone
    glm::vec3 handleRest_{0.0f};
    bool handleRestKnown_ = false;
};

}  // namespace sk
