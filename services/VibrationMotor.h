#pragma once
// Something that can shake in the player's hands: a gamepad's rumble motors (GamepadRumble), or
// a test's recorder. Without one the game's vibrations do nothing.

namespace skarvel {

class VibrationMotor {
public:
    virtual ~VibrationMotor() = default;
    // Shakes for `milliseconds` at `strength` 0..1, replacing what it was doing.
    virtual void Rumble(float strength, int milliseconds) = 0;
    // Stops at once.
    virtual void Stop() = 0;
    // Whether anything can shake now (a gamepad is plugged in).
    virtual bool Present() const = 0;
};

}  // namespace skarvel
