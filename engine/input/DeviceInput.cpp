/*
 * Maps window events onto the state setters of InputStateSource. Pads arrive under device ids,
 * which slotDevice_ ties to slot numbers from connection until disconnection.
 */
#include "engine/input/DeviceInput.h"

namespace sk {

void DeviceInput::MouseButton(sk::MouseButton button, bool down, const glm::vec2& position) {
    // The pointer moves first, so the button change belongs to the position of the click.
    SetPointer(position);
    SetMouseButton(button, down);
}

void DeviceInput::Touch(int64_t finger, TouchAction action, const glm::vec2& position) {
    switch (action) {
        case TouchAction::Down: TouchDown(finger, position); break;
        case TouchAction::Move: TouchMove(finger, position); break;
        case TouchAction::Up: TouchUp(finger, position); break;
    }
}

int DeviceInput::SlotOf(int64_t deviceId) const {
    for (int s = 0; s < kMaxGamepads; ++s)
        if (slotDevice_[s] == deviceId) return s;
    return -1;
}

int DeviceInput::GamepadConnected(int64_t deviceId) {
    // A pad reported twice keeps its slot and is not announced again.
    if (int s = SlotOf(deviceId); s >= 0) return s;
    // The lowest free slot wins: with pads in 0 and 1, unplugging the first gives slot 0 to the
    // next pad.
    for (int s = 0; s < kMaxGamepads; ++s)
        if (slotDevice_[s] == kNoDevice) {
            slotDevice_[s] = deviceId;
            SetGamepadConnected(s, true);
            return s;
        }
    return -1;
}

void DeviceInput::GamepadDisconnected(int64_t deviceId) {
    const int s = SlotOf(deviceId);
    if (s < 0) return;
    SetGamepadConnected(s, false);
    slotDevice_[s] = kNoDevice;
}

void DeviceInput::GamepadButton(int64_t deviceId, sk::GamepadButton button, bool down) {
    SetGamepadButton(SlotOf(deviceId), button, down);
}

void DeviceInput::GamepadAxis(int64_t deviceId, sk::GamepadAxis axis, float value) {
    SetGamepadAxis(SlotOf(deviceId), axis, value);
}

}  // namespace sk
