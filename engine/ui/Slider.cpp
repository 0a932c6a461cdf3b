/*
 * Holds a value within two bounds and keeps the fill and handle anchored to it. Pointer input is
 * measured as a fraction of the track, scaled to a value and passed to Set, which clamps, moves
 * the visuals and then notifies. Awake takes the same path silently, so a value stored by
 * InitValue gets clamped and drawn.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace sk {

float Slider::Clamp(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // This also works with reversed bounds: from 10 to 0, a value of 7.5 gives 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// With whole numbers from 0 to 5, t 0.5 gives 2.5, which Clamp rounds to 3.
void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) AnchorAlong(*f, direction, 0.0f, t);
    if (RectTransform* h = handleRect.get()) AnchorAlong(*h, direction, t, t);
}

void Slider::Awake() {
    Selectable::Awake();
    SetValueWithoutNotify(value_);
}

void Slider::FollowPointer(glm::vec2 p) {
    RectTransform* track = nullptr;
    for (RectTransform* r : {handleRect.get(), fillRect.get()})
        if (r && r->transform().parent())
            if ((track = r->transform().parent()->gameObject().GetComponent<RectTransform>())) break;
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    SetNormalizedValue(FractionAlong(direction, track->screenRect(), p));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

}  // namespace sk
