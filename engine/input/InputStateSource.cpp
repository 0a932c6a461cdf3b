/*
 * Turns calls about single changes into a report per frame. The setters edit one lasting state_,
 * where button latches remember presses and releases; Sample merges that state into the frame and
 * then drops what may be reported only once. Held buttons, the pointer, stick values and the
 * screen size carry over to the next sample.
 */
#include "engine/input/InputStateSource.h"

#include <algorithm>

namespace sk {

namespace {
template <class E>
size_t At(E e) { return static_cast<size_t>(e); }

bool ValidSlot(int slot) { return slot >= 0 && slot < kMaxGamepads; }
}  // namespace

void InputStateSource::SetKey(Key key, bool down) {
    // Count is also the array's size, so the upper check keeps the index in bounds.
    if (key != Key::None && key < Key::Count) state_.keys[At(key)].Set(down);
}

void InputStateSource::SetMouseButton(MouseButton button, bool down) {
    if (button < MouseButton::Count) state_.mouse[At(button)].Set(down);
}

void InputStateSource::SetPointer(const glm::vec2& position) {
    state_.hasPointer = true;
    state_.pointer = position;
}

void InputStateSource::AddScroll(const glm::vec2& delta) { state_.scroll += delta; }

void InputStateSource::TouchDown(int64_t id, const glm::vec2& position) {
    // Ended entries are skipped: an id that returns before the next sample gets a new entry beside
    // the lifted one.
    for (TouchPoint& t : state_.touches)
        if (t.id == id && !t.ended) return void(t.position = position);   // a repeated down is a move
    state_.touches.push_back({id, position, true, false});
}

void InputStateSource::TouchMove(int64_t id, const glm::vec2& position) {
    for (TouchPoint& t : state_.touches)
        if (t.id == id && !t.ended) t.position = position;
}

void InputStateSource::TouchUp(int64_t id, const glm::vec2& position) {
    for (TouchPoint& t : state_.touches)
        if (t.id == id && !t.ended) t.position = position, t.ended = true;
}

void InputStateSource::SetGamepadConnected(int slot, bool connected) {
    if (!ValidSlot(slot)) return;
    GamepadFrame& pad = state_.pads[slot];
    // The setters ignore a disconnected slot, so a held button could not be let go later.
    // Set(false) also leaves a release for the next sample to report.
    if (!connected) {
        for (ButtonLatch& b : pad.buttons) b.Set(false);
        pad.axes.fill(0.0f);
    }
    pad.connected = connected;
}

void InputStateSource::SetGamepadButton(int slot, GamepadButton button, bool down) {
    if (ValidSlot(slot) && state_.pads[slot].connected && button < GamepadButton::Count)
        state_.pads[slot].buttons[At(button)].Set(down);
}

void InputStateSource::SetGamepadAxis(int slot, GamepadAxis axis, float value) {
    if (!ValidSlot(slot) || !state_.pads[slot].connected || axis >= GamepadAxis::Count) return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // A trigger value of -0.2 becomes 0, while a stick value of -1.3 becomes -1.
    state_.pads[slot].axes[At(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

bool InputStateSource::IsGamepadConnected(int slot) const { return ValidSlot(slot) && state_.pads[slot].connected; }

void InputStateSource::ReleaseAll() {
    for (ButtonLatch& k : state_.keys) k.Set(false);
    for (ButtonLatch& m : state_.mouse) m.Set(false);
    for (GamepadFrame& pad : state_.pads)
        for (ButtonLatch& b : pad.buttons) b.Set(false);
    // Touches are only marked here, so that the next sample still reports the lift; Sample does
    // the erasing.
    for (TouchPoint& t : state_.touches) t.ended = true;
}

void InputStateSource::Sample(InputFrame& frame) {
    frame.Merge(state_);
    // A new sample: edges are reported once, lifted fingers once (a finger that touched and lifted
    // between two samples is reported as touching, then as lifted).
    auto clear = [](ButtonLatch& b) { b.pressed = b.released = false; };
    for (ButtonLatch& k : state_.keys) clear(k);
    for (ButtonLatch& m : state_.mouse) clear(m);
    for (GamepadFrame& pad : state_.pads)
        for (ButtonLatch& b : pad.buttons) clear(b);
    state_.scroll = glm::vec2(0.0f);
    state_.text.clear();
    // This must come before `began` is cleared. A finger with both flags set survives the erase,
    // loses `began` below, is reported as ended by the next sample and is erased then.
    std::erase_if(state_.touches, [](const TouchPoint& t) { return t.ended && !t.began; });
    for (TouchPoint& t : state_.touches) t.began = false;
}

}  // namespace sk
