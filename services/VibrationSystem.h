#pragma once
// The device's vibration: one motor (a gamepad's rumble, or none), durations and on/off patterns
// played on wall time at the end of each frame. Gameplay hits use the single default vibration;
// the Vibrations component gives scenes the full set.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "services/VibrationMotor.h"

namespace sk {
class World;
}

namespace skarvel {

class VibrationSystem : public sk::WorldSystem {
public:
    static constexpr int kDefaultMillis = 400;   // the platform's default vibration
    static constexpr size_t kMaxPattern = 64;    // longer patterns are cut (they come from data)

    // Over `motor`; null: every request does nothing.
    explicit VibrationSystem(std::unique_ptr<VibrationMotor> motor = nullptr);

    void Vibrate() { Vibrate(kDefaultMillis); }
    void Vibrate(int64_t milliseconds);
    // `pattern`: alternating off and on durations in milliseconds, starting with off; `repeat`:
    // the index to loop back to at the end, or -1 to play it once. A repeat index outside the
    // pattern plays it once.
    void Vibrate(const std::vector<int64_t>& pattern, int repeat);
    void Cancel();
    bool HasMotor() const { return motor_ && motor_->Present(); }
    // A pattern is playing.
    bool playingPattern() const { return !pattern_.empty(); }
    VibrationMotor* motor() const { return motor_.get(); }
    void SetMotor(std::unique_ptr<VibrationMotor> motor);

    // Steps a playing pattern by `seconds` of wall time (EndFrame does it each frame).
    void Advance(double seconds);
    void EndFrame(sk::World& world) override;

private:
    void EnterStep();

    std::unique_ptr<VibrationMotor> motor_;
    std::vector<int64_t> pattern_;
    int repeat_ = -1;
    size_t step_ = 0;
    double leftMs_ = 0;
};

// Adds the vibration system to `world` with `motor` (null: silent), or gives the existing one
// the motor. Call it at start-up, before the first frame (a GamepadRumble is right for every run:
// without open pads it does nothing); tests give a recorder or null.
VibrationSystem& InstallVibration(sk::World& world, std::unique_ptr<VibrationMotor> motor);
// The platform's single default vibration (a stone on a car, a life lost). A world without a
// vibration system still rumbles the open pads directly, so gameplay hits need no wiring.
void DefaultVibration(const sk::World& world);
// The open pads, for worlds without a vibration system.
VibrationMotor& PadsWithoutSystem();

}  // namespace skarvel
