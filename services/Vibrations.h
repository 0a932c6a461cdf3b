#pragma once
// The scene's handle on the device's vibration: vibrate, vibrate for a duration, vibrate a
// pattern, cancel. Buttons and animation events reach it by name ("GoVibration"). Everything
// goes to the world's VibrationSystem; without one, durations still rumble the open pads and
// patterns do nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace skarvel {

class VibrationSystem;

class Vibrations : public sk::Component {
public:
    Vibrations();

    // Same as Vibrate(); for buttons and animations.
    void GoVibration() { Vibrate(); }
    // The default vibration.
    void Vibrate();
    void Vibrate(int64_t milliseconds);
    // Alternating off/on durations in milliseconds; `repeat` is the index to loop from, -1: once.
    void Vibrate(const std::vector<int64_t>& pattern, int repeat);
    // Answers true on every device, as the platform's own call does.
    bool HasVibrator() const { return true; }
    void Cancel();

private:
    VibrationSystem* System() const;
};

}  // namespace skarvel
