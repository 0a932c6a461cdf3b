/*
 * Plays single vibrations by handing the motor one duration, and patterns by stepping through a
 * list as frames pass. Vibrate loads the pattern, EnterStep starts the step at step_, and Advance
 * uses up leftMs_ and moves on. An empty pattern_ means that nothing is being stepped.
 */
#include "services/VibrationSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "services/GamepadRumble.h"

namespace skarvel {

VibrationSystem::VibrationSystem(std::unique_ptr<VibrationMotor> motor) : motor_(std::move(motor)) {}

void VibrationSystem::SetMotor(std::unique_ptr<VibrationMotor> motor) {
    if (motor_) motor_->Stop();
    motor_ = std::move(motor);
}

void VibrationSystem::Vibrate(int64_t milliseconds) {
    // Dropped first, or the old pattern's next on-step would replace this vibration.
    pattern_.clear();
    if (!motor_ || milliseconds <= 0) return;
    motor_->Rumble(1.0f, static_cast<int>(std::min<int64_t>(milliseconds, 60000)));
}

void VibrationSystem::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    Cancel();
    if (!motor_ || pattern.empty()) return;
    pattern_.assign(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(std::min(pattern.size(), kMaxPattern)));
    for (auto& ms : pattern_) ms = std::clamp<int64_t>(ms, 0, 60000);
    // Checked against the cut list: repeat 70 in an 80-entry pattern lies past the 64 kept, so it
    // plays once.
    repeat_ = repeat >= 0 && static_cast<size_t>(repeat) < pattern_.size() ? repeat : -1;
    // A looping pattern with no time in it would spin forever within one frame.
    if (repeat_ >= 0) {
        int64_t loop = 0;
        for (size_t i = static_cast<size_t>(repeat_); i < pattern_.size(); ++i) loop += pattern_[i];
        if (loop == 0) repeat_ = -1;
    }
    step_ = 0;
    EnterStep();
}

void VibrationSystem::EnterStep() {
    // Loops because steps of 0 ms are passed at once: {0, 200} starts shaking immediately.
    while (!pattern_.empty()) {
        if (step_ >= pattern_.size()) {
            if (repeat_ < 0) {
                pattern_.clear();
                return;
            }
            step_ = static_cast<size_t>(repeat_);
        }
        leftMs_ = static_cast<double>(pattern_[step_]);
        // Odd indexes are the on-steps. The motor gets the whole duration here, so off-steps send
        // it nothing.
        if (step_ % 2 == 1 && leftMs_ > 0) motor_->Rumble(1.0f, static_cast<int>(pattern_[step_]));
        if (leftMs_ > 0) return;
        ++step_;
    }
}

void VibrationSystem::Advance(double seconds) {
    double ms = seconds * 1000.0;
    while (!pattern_.empty() && ms > 0) {
        if (ms < leftMs_) {
            leftMs_ -= ms;
            return;
        }
        // Time left over carries into the next step, so slow frames do not stretch a pattern. With
        // {0, 200, 100}, advancing 0.25 s uses up the 200 and leaves 50 of the 100.
        ms -= leftMs_;
        ++step_;
        EnterStep();
    }
}

void VibrationSystem::Cancel() {
    pattern_.clear();
    if (motor_) motor_->Stop();
}

void VibrationSystem::EndFrame(sk::World& world) { Advance(world.time().unscaledDeltaTime); }

VibrationSystem& InstallVibration(sk::World& world, std::unique_ptr<VibrationMotor> motor) {
    if (auto* v = world.GetSystem<VibrationSystem>()) {
        v->SetMotor(std::move(motor));
        return *v;
    }
    return world.AddSystem<VibrationSystem>(std::move(motor));
}

VibrationMotor& PadsWithoutSystem() {
    // One shared instance, so a later Stop reaches the same object that was told to rumble.
    static GamepadRumble pads;
    return pads;
}

void DefaultVibration(const sk::World& world) {
    if (auto* v = world.GetSystem<VibrationSystem>()) v->Vibrate();
    else PadsWithoutSystem().Rumble(1.0f, VibrationSystem::kDefaultMillis);
}

}  // namespace skarvel
