/*
 * Turns a pointer position into a value from 0 to 1 and anchors the handle to match. Presses,
 * drags and SetValue meet in Set, which moves the handle before listeners run. The handle's size
 * enters into both steps.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace sk {

void Scrollbar::Set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
    size = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    const float s = std::clamp(size, 0.0f, 1.0f);
    // With size 0.2 and value 0.5 the handle spans 0.4 to 0.6.
    const float from = value_ * (1.0f - s);
    AnchorAlong(*h, direction, from, from + s);
}

void Scrollbar::Awake() {
    Selectable::Awake();
    // Places the handle for a value stored by InitValue, without running listeners.
    SetValueWithoutNotify(value_);
}

void Scrollbar::FollowPointer(glm::vec2 p) {
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get(); h && h->transform().parent())
        track = h->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    // The handle's centre follows the pointer; its travel is the track minus its own length.
    const float s = std::clamp(size, 0.0f, 1.0f);
    const float t = FractionAlong(direction, track->screenRect(), p);
    // Size 0.2 and a pointer at 0.7 give (0.7 - 0.1) / 0.8 = 0.75. A handle that fills the track
    // has no travel, and dividing by it would be a division by zero.
    SetValue(s >= 1.0f ? 0.0f : (t - s * 0.5f) / (1.0f - s));
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FollowPointer(e.position);
}

void Scrollbar::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

}  // namespace sk
