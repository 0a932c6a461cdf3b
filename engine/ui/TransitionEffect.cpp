/*
 * Drives one visibility number between 0 and 1 and maps it onto alpha, fill, scale or position,
 * relative to the rest values read from the element. Play picks the start and end and starts the
 * clock; Update applies the eased value and raises the event at the end. Capture has to run before
 * the first Apply, which overwrites the very properties it reads.
 */
#include "engine/ui/TransitionEffect.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sk {

TransitionEffect::TransitionEffect() {
    OfferCall("Show", &TransitionEffect::Show);
    OfferCall("Hide", &TransitionEffect::Hide);
}

void TransitionEffect::Capture() {
    // Runs once: capturing again in mid-effect would take a half-faded alpha as the rest value.
    if (captured_) return;
    captured_ = true;
    if (auto* rt = GetComponent<RectTransform>()) restPosition_ = rt->anchoredPosition;
    restScale_ = transform().localScale;
    if (auto* g = GetComponent<CanvasGroup>()) restAlpha_ = g->alpha;
    if (auto* img = GetComponent<Image>()) restFill_ = img->fillAmount;
}

void TransitionEffect::Awake() {
    Capture();
    if ((effect == TransitionKind::Fade || effect == TransitionKind::Wipe) && !GetComponent<CanvasGroup>())
        gameObject().AddComponent<CanvasGroup>();
    if (hiddenAtStart) Apply(0.0f);
}

void TransitionEffect::OnEnable() {
    if (showOnEnable) Show();
}

void TransitionEffect::Apply(float v) {
    visibility_ = v;
    switch (effect) {
        case TransitionKind::Fade:
            if (auto* g = GetComponent<CanvasGroup>()) g->alpha = std::clamp(restAlpha_ * v, 0.0f, 1.0f);
            break;
        case TransitionKind::Fill:
            if (auto* img = GetComponent<Image>()) img->fillAmount = std::clamp(restFill_ * v, 0.0f, 1.0f);
            break;
        case TransitionKind::Scale: transform().localScale = {restScale_.x * v, restScale_.y * v, restScale_.z}; break;
        case TransitionKind::Wipe: {
            glm::vec2 dir{0.0f};
            if (edge == ScreenEdge::Left) dir.x = -1.0f;
            if (edge == ScreenEdge::Right) dir.x = 1.0f;
            if (edge == ScreenEdge::Bottom) dir.y = -1.0f;
            if (edge == ScreenEdge::Top) dir.y = 1.0f;
            // The offset shrinks as v grows: with edge Left, wipeDistance 200 and v 0.25, the
            // element sits 150 units left of its rest position.
            if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = restPosition_ + dir * wipeDistance * (1.0f - v);
            if (auto* g = GetComponent<CanvasGroup>()) g->alpha = std::clamp(restAlpha_ * v, 0.0f, 1.0f);
            break;
        }
    }
}

void TransitionEffect::Play(float to) {
    Capture();
    if (!isActiveAndEnabled()) {
        Apply(to);   // nothing to watch: land on the end state at once
        return;
    }
    // A Show after the element was left fully shown replays the whole reveal.
    from_ = (to > 0.5f && visibility_ >= 1.0f) ? 0.0f : (to < 0.5f && visibility_ <= 0.0f ? 1.0f : visibility_);
    to_ = to;
    clock_.unscaled = unscaledTime;
    // The time shrinks with the distance left: hiding from 0.4 with a duration of 0.5 takes 0.2 s.
    clock_.Start(world(), duration * std::abs(to_ - from_), delay);
    // Shows the start value at once, because Update draws nothing during the delay.
    Apply(from_);
}

void TransitionEffect::Show() { Play(1.0f); }
void TransitionEffect::Hide() { Play(0.0f); }

void TransitionEffect::Update() {
    if (!clock_.running || !clock_.Advance(time()) || clock_.delaying()) return;
    Apply(from_ + (to_ - from_) * Evaluate(ease, clock_.progress()));
    if (!clock_.finished()) return;
    // Stopped before the event, so a listener that calls Show or Hide starts a run that nothing
    // here cancels.
    clock_.Stop();
    if (to_ > 0.5f) onShown.Invoke();
    else onHidden.Invoke();
}

}  // namespace sk
