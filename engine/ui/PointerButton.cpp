/*
 * Adds press and release events to Button, using one held flag to pair them and to time the hold.
 */
#include "engine/ui/PointerButton.h"

#include "engine/core/World.h"

namespace sk {

double PointerButton::heldSeconds() const { return held_ ? time().unscaledTime - downAt_ : 0.0; }

void PointerButton::OnPointerDown(const PointerEvent& e) {
    Button::OnPointerDown(e);
    if (!IsInteractable()) return;
    held_ = true;
    downAt_ = time().unscaledTime;
    onPointerDown.Invoke();
}

void PointerButton::OnPointerUp(const PointerEvent& e) {
    Button::OnPointerUp(e);
    // A release whose press was refused, or cut short by OnDisable, fires no event.
    if (!held_) return;
    held_ = false;
    onPointerUp.Invoke();
}

void PointerButton::OnDisable() {
    Button::OnDisable();
    held_ = false;   // no up will come to a disabled button
}

}  // namespace sk
