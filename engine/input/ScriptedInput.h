#pragma once
// Input played by a script, frame by frame: tests and the autopilot say what is held, pressed or
// pointed at before each frame, and the frame reads it as if a player did it.
//
//   script.Press(sk::Key::Space);  world.Step();   // GetKeyDown(Space) and GetKey(Space) this frame
//   world.Step();                                   // GetKey(Space) only
//   script.Release(sk::Key::Space); world.Step();   // GetKeyUp(Space)
//   script.Tap(sk::Key::H);                         // held for exactly one frame
//   script.SetAxis("Horizontal", 1.0f);             // an analog value, as a stick would give
//   script.PointerDown({400, 300}); ... script.PointerUp({420, 300});   // window pixels, y down
//   script.TouchDown(1, {100, 600}); script.TouchMove(1, {160, 600}); script.TouchUp(1, {160, 600});
//   script.SetGamepadConnected(0, true); script.SetGamepadAxis(0, sk::GamepadAxis::LeftX, 0.8f);

#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputStateSource.h"

namespace sk {

class ScriptedInput : public InputStateSource {
public:
    // Holds a key from the next frame on, until Release.
    void Press(Key key) { SetKey(key, true); }
    void Release(Key key) { SetKey(key, false); }
    // Holds a key for the next frame only (down that frame, up the one after).
    void Tap(Key key);

    // Sets an axis directly (an analog value added to what the keys and pads give); it stays
    // until changed. 0 removes it.
    void SetAxis(const std::string& axis, float value);
    // Forgets every axis value set directly.
    void ClearAxes() { axes_.clear(); }

    // The primary pointer (the mouse's left button), in screen pixels.
    void PointerDown(const glm::vec2& position);
    void PointerMove(const glm::vec2& position) { SetPointer(position); }
    void PointerUp(const glm::vec2& position);

    // Text typed before the next frame (its inputString).
    void Type(std::string_view utf8) { AddText(utf8); }

    void Sample(InputFrame& frame) override;

private:
    std::vector<std::pair<std::string, float>> axes_;
    std::vector<Key> taps_;
};

}  // namespace sk
