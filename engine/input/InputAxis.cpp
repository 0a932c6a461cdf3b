/*
 * Blends keys, a stick and a scripted value into one axis value, keeping the key ramp from call to
 * call. DeadZoned conditions the stick value that Update expects; Update then moves the ramp once
 * by the elapsed time and lets the strongest source win, storing a smoothed and a raw result.
 */
#include "engine/input/InputAxis.h"

#include <algorithm>
#include <cmath>

namespace sk {

namespace {
// A tie keeps `a`, so a full key beats an opposite full stick.
float Strongest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Stops exactly at `to`, so a long frame can't overshoot.
float Towards(float from, float to, float step) {
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}
}  // namespace

InputAxis InputAxis::Horizontal() {
    InputAxis a;
    a.name = "Horizontal";
    a.positiveKeys = {Key::Right, Key::D};
    a.negativeKeys = {Key::Left, Key::A};
    a.positiveButtons = {GamepadButton::DpadRight};
    a.negativeButtons = {GamepadButton::DpadLeft};
    a.stick = GamepadAxis::LeftX;
    return a;
}

InputAxis InputAxis::Vertical() {
    InputAxis a;
    a.name = "Vertical";
    a.positiveKeys = {Key::Up, Key::W};
    a.negativeKeys = {Key::Down, Key::S};
    a.positiveButtons = {GamepadButton::DpadUp};
    a.negativeButtons = {GamepadButton::DpadDown};
    a.stick = GamepadAxis::LeftY;
    a.invertStick = true;
    return a;
}

// With a dead zone of 0.2, a stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5.
float InputAxis::DeadZoned(float value, float other, float deadZone) {
    const float length = std::sqrt(value * value + other * other);
    // The zero test avoids dividing by zero when there is no dead zone.
    if (length <= deadZone || length <= 0.0f) return 0.0f;
    if (deadZone >= 1.0f) return 0.0f;
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return value / length * scaled;
}

float InputAxis::Update(float digital, float stickValue, float scripted, float dt) {
    digital = std::clamp(digital, -1.0f, 1.0f);
    if (digital != 0.0f) {
        if (snap && ramp_ * digital < 0.0f) ramp_ = 0.0f;
        ramp_ = sensitivity > 0.0f ? Towards(ramp_, digital, sensitivity * dt) : digital;
    } else {
        ramp_ = gravity > 0.0f ? Towards(ramp_, 0.0f, gravity * dt) : 0.0f;
    }
    const float analog = Strongest(stickValue, scripted);
    value_ = std::clamp(Strongest(ramp_, analog), -1.0f, 1.0f);
    raw_ = std::clamp(Strongest(digital, analog), -1.0f, 1.0f);
    return value_;
}

}  // namespace sk
