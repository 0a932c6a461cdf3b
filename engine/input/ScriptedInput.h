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

#include <cstdint>
#include <functional>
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

    // A step of a script laid out in advance: `action` runs just before the frame `frames` frames
    // from now reads its input (0: the next frame). Steps due at the same frame run in the order
    // they were given.
    //   script.At(0, [](auto& s) { s.Press(sk::Key::Right); });
    //   script.At(30, [](auto& s) { s.Tap(sk::Key::Space); });
    void At(int frames, std::function<void(ScriptedInput&)> action);
    // Steps still waiting for their frame.
    size_t pendingSteps() const { return steps_.size(); }

    void Sample(InputFrame& frame) override;

private:
    struct Step {
        uint64_t due;
        uint64_t order;
        std::function<void(ScriptedInput&)> action;
    };
    std::vector<std::pair<std::string, float>> axes_;
    std::vector<Key> taps_;
    std::vector<Step> steps_;
    uint64_t samples_ = 0;   // frames sampled so far
    uint64_t nextOrder_ = 0;
};

}  // namespace sk
