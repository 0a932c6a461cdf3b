/*
 * Derives a widget's state from its interactable flag, the CanvasGroups above it and two pointer
 * flags, and shows it as a tint on the target graphic. The pointer handlers only set flags; the
 * next Update reads them through state() and starts or advances a fade. Enabling and disabling
 * skip the fade and set the tint at once. The state colours can also be read from JSON.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace sk {

// Absent keys keep their current values. The first bad key stops the read, and keys read before it
// stay applied.
bool FieldCodec<ColorBlock>::Read(const Json& j, ColorBlock& v, LoadContext& ctx, std::string& err) {
    if (!j.is_object()) return err = "expected an object of state colours", false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        Color* c = k == "normal" ? &v.normalColor
                   : k == "highlighted" ? &v.highlightedColor
                   : k == "pressed" ? &v.pressedColor
                   : k == "disabled" ? &v.disabledColor
                                      : nullptr;
        bool ok = true;
        if (c) ok = FieldCodec<Color>::Read(*it, *c, ctx, err);
        else if (k == "multiplier") ok = FieldCodec<float>::Read(*it, v.colorMultiplier, ctx, err);
        else if (k == "fadeDuration") ok = FieldCodec<float>::Read(*it, v.fadeDuration, ctx, err);
        else return err = "unknown state colour '" + k + "'", false;
        if (!ok) return err = "'" + k + "': " + err, false;
    }
    return true;
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // An enabled group with this flag ends the walk, so a blocking group higher up no
            // longer counts.
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

SelectionState Selectable::state() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // Pressed needs the pointer inside as well, so holding and sliding off shows Normal.
    if (down_ && inside_) return SelectionState::Pressed;
    if (inside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateColor() const {
    Color c = colors.normalColor;
    switch (state()) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    // Each channel is capped at 1: with multiplier 1.5, 0.78 becomes 1 and an alpha of 0.5 becomes
    // 0.75.
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

void Selectable::RefreshTint(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition != SelectableTransition::ColorTint) {
        g->SetTint(Color::White());
        return;
    }
    const Color want = StateColor();
    if (instant || colors.fadeDuration <= 0.0f) {
        fade_.Stop();
        // Recording the target here keeps the next Update from starting a fade to the same colour.
        fadeTo_ = want;
        g->SetTint(want);
        return;
    }
    if (want != fadeTo_) {
        // A change in mid-fade starts from the tint shown now, so the colour does not jump.
        fadeFrom_ = g->tint();
        fadeTo_ = want;
        fade_.Start(world(), colors.fadeDuration);
    }
    if (fade_.running) {
        fade_.Advance(time());
        const float t = fade_.progress();
        g->SetTint({fadeFrom_.r + (fadeTo_.r - fadeFrom_.r) * t, fadeFrom_.g + (fadeTo_.g - fadeFrom_.g) * t,
                    fadeFrom_.b + (fadeTo_.b - fadeFrom_.b) * t, fadeFrom_.a + (fadeTo_.a - fadeFrom_.a) * t});
        if (fade_.finished()) fade_.Stop();
    }
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() { RefreshTint(true); }

void Selectable::OnDisable() {
    // Cleared so that the widget does not come back highlighted or pressed when it is enabled
    // again.
    inside_ = down_ = false;
    RefreshTint(true);
}

void Selectable::Update() { RefreshTint(false); }

void Selectable::OnPointerDown(const PointerEvent&) { down_ = true; }
void Selectable::OnPointerUp(const PointerEvent&) { down_ = false; }
void Selectable::OnPointerEnter(const PointerEvent&) { inside_ = true; }
void Selectable::OnPointerExit(const PointerEvent&) { inside_ = false; }

}  // namespace sk
