#pragma once
// A source that keeps the state of keys, buttons, pointer, touches and gamepads as it is told
// about changes, and reports it at each sample. The device source (fed by the window) and the
// scripted source (fed by tests and the autopilot) both build on it.

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/InputSource.h"

namespace sk {

class InputStateSource : public InputSource {
public:
    // Holds or lets go of a key.
    void SetKey(Key key, bool down);
    void SetMouseButton(MouseButton button, bool down);
    // The mouse pointer, in screen pixels (origin top-left, y downwards).
    void SetPointer(const glm::vec2& position);
    void AddScroll(const glm::vec2& delta);
    // A finger touches, moves or lifts; the id names the finger until it lifts.
    void TouchDown(int64_t id, const glm::vec2& position);
    void TouchMove(int64_t id, const glm::vec2& position);
    void TouchUp(int64_t id, const glm::vec2& position);
    // Gamepad slots 0..kMaxGamepads-1. Disconnecting lets go of the pad's buttons and centres its
    // sticks; buttons and axes of a slot with no pad are ignored.
    void SetGamepadConnected(int slot, bool connected);
    void SetGamepadButton(int slot, GamepadButton button, bool down);
    // Sticks -1..1 (y downwards), triggers 0..1; values are clamped.
    void SetGamepadAxis(int slot, GamepadAxis axis, float value);
    bool IsGamepadConnected(int slot) const;
    // Lets go of every key and button and lifts every finger (the window lost the focus).
    void ReleaseAll();
    // Text typed (UTF-8), reported once at the next sample.
    void AddText(std::string_view utf8) { state_.text.append(utf8); }
    // The window's size in pixels, so positions can be turned the UI's way up.
    void SetScreenSize(const glm::vec2& size) { state_.screenSize = size; }

    void Sample(InputFrame& frame) override;

protected:
    InputFrame state_;
};

}  // namespace sk
