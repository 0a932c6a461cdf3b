#pragma once
// Rumble on every open gamepad. It needs SDL's game-controller subsystem started and the pads
// opened (the window does both, as it reads the pads); until then, and with no pad plugged in,
// it does nothing.

#include "services/VibrationMotor.h"

namespace skarvel {

class GamepadRumble : public VibrationMotor {
public:
    void Rumble(float strength, int milliseconds) override;
    void Stop() override;
    bool Present() const override;
};

}  // namespace skarvel
