/*
 * Turns a press held for more than 0.25 s into a slide through the scene's ButtonEvent, while the
 * base button still receives the press and release.
 */
#include "player/EventButton.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "player/ButtonEvent.h"

namespace skarvel {

EventButton::EventButton() { OfferCall("Glisser", &EventButton::Glisser); }

void EventButton::OnPointerDown(const sk::PointerEvent& e) {
    value = true;
    count = 0.0f;
    sk::Button::OnPointerDown(e);
}

void EventButton::OnPointerUp(const sk::PointerEvent& e) {
    value = false;
    sk::Button::OnPointerUp(e);
}

void EventButton::FixedUpdate() {
    if (!value) return;
    count += time().deltaTime;
    if (count > 0.25f) Glisser();
}

void EventButton::Glisser() {
    if (auto* buttons = world().FindObjectOfType<ButtonEvent>()) buttons->SlidePlayer();
    // Ending the hold here stops FixedUpdate from sliding again before the next press.
    value = false;
    count = 0.0f;
}

}  // namespace skarvel
