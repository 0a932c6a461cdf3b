#pragma once
// The real devices, as the window layer reports them. The window translates its events into these
// calls (its key codes into sk::Key, its gamepad controls into GamepadButton/GamepadAxis) between
// frames; the Input service reads them at the next frame's start.
//
//   device.KeyDown(sk::Key::Space);                  device.KeyUp(sk::Key::Space);
//   device.MouseMove({x, y});                        device.MouseButton(sk::MouseButton::Left, true, {x, y});
//   device.Touch(finger, sk::TouchAction::Down, {x, y});
//   device.GamepadConnected(instanceId);             device.GamepadAxis(instanceId, sk::GamepadAxis::LeftX, v);
//   device.Text(event.text.text);                    device.Resize({w, h});
//
// SDL's codes translate without SDL here: KeyFromScancode(event.key.keysym.scancode),
// GamepadButtonFromIndex(event.cbutton.button), GamepadAxisFromIndex(event.caxis.axis) (scale the
// axis' -32768..32767 to -1..1).
//
// Positions are window pixels, origin top-left, y downwards; touch positions too (scale the
// device's normalised 0..1 coordinates by the window size first).

#include <array>
#include <cstdint>

#include "engine/input/InputStateSource.h"

namespace sk {

enum class TouchAction { Down, Move, Up };

class DeviceInput : public InputStateSource {
public:
    DeviceInput() { slotDevice_.fill(kNoDevice); }

    void KeyDown(Key key) { SetKey(key, true); }      // key repeats change nothing
    void KeyUp(Key key) { SetKey(key, false); }
    void MouseMove(const glm::vec2& position) { SetPointer(position); }
    void MouseButton(sk::MouseButton button, bool down, const glm::vec2& position);
    void MouseWheel(const glm::vec2& delta) { AddScroll(delta); }
    void Touch(int64_t finger, TouchAction action, const glm::vec2& position);

    // A pad appeared: it takes the first free slot, returned (-1 when every slot is taken).
    int GamepadConnected(int64_t deviceId);
    // A pad went away: its buttons are let go and its slot is freed.
    void GamepadDisconnected(int64_t deviceId);
    void GamepadButton(int64_t deviceId, sk::GamepadButton button, bool down);
    // Sticks -1..1 (y downwards), triggers 0..1.
    void GamepadAxis(int64_t deviceId, sk::GamepadAxis axis, float value);
    // The slot of a pad, or -1.
    int SlotOf(int64_t deviceId) const;

    // Text the window's text-input events produced (UTF-8), for name fields and the like.
    void Text(std::string_view utf8) { AddText(utf8); }
    // The window's drawable size changed (also call it once when the window opens).
    void Resize(const glm::vec2& size) { SetScreenSize(size); }

    // The window lost the focus: nothing stays held.
    void FocusLost() { ReleaseAll(); }

private:
    static constexpr int64_t kNoDevice = INT64_MIN;
    std::array<int64_t, kMaxGamepads> slotDevice_{};
};

}  // namespace sk
