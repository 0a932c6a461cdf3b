#pragma once
// A named input axis ("Horizontal", "Vertical") in -1..1: keys and pad buttons that push it each
// way, a pad stick axis, and the ramp that makes a key feel like a stick being pushed.
//
// Keys ramp: a held key moves the value towards ±1 at `sensitivity` units per second, a released
// one lets it fall back to 0 at `gravity`; with `snap`, pressing the opposite way starts again from
// 0 instead of sweeping through it. Sticks pass straight through past a radial dead zone (rescaled
// so the value still starts at 0). Of the key, stick and scripted values the strongest one wins.

#include <string>
#include <vector>

#include "engine/input/InputCodes.h"

namespace sk {

class InputAxis {
public:
    std::string name;
    std::vector<Key> positiveKeys;                 // push towards +1
    std::vector<Key> negativeKeys;                 // push towards -1
    std::vector<GamepadButton> positiveButtons;    // the same, from every connected pad
    std::vector<GamepadButton> negativeButtons;
    GamepadAxis stick = GamepadAxis::LeftX;
    bool useStick = true;
    bool invertStick = false;                      // pads report y downwards; "Vertical" is up
    float deadZone = 0.19f;                        // of the stick's deflection
    float sensitivity = 3.0f;                      // units per second towards a held key; 0: at once
    float gravity = 3.0f;                          // units per second back to 0; 0: at once
    bool snap = true;

    // The axes the game reads: "Horizontal" (left/right arrows, A/D, left stick x, pad d-pad) and
    // "Vertical" (up/down arrows, W/S, left stick y upwards, pad d-pad).
    static InputAxis Horizontal();
    static InputAxis Vertical();

    // Moves the key ramp on by `dt` wall seconds towards `digital` (-1, 0 or 1) and returns the
    // axis value from it, the stick value (already dead-zoned) and a scripted value.
    float Update(float digital, float stickValue, float scripted, float dt);
    // The last values: smoothed and raw (keys as -1/0/1, no ramp).
    float value() const { return value_; }
    float rawValue() const { return raw_; }
    // Back to rest (focus lost, a new scene of controls).
    void Reset() { ramp_ = value_ = raw_ = 0.0f; }

    // A stick's (x, y) with a radial dead zone, rescaled to start at 0 past it.
    static float DeadZoned(float value, float other, float deadZone);

private:
    float ramp_ = 0.0f;
    float value_ = 0.0f;
    float raw_ = 0.0f;
};

}  // namespace sk
