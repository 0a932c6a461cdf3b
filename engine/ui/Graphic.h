#pragma once
// What a UI object draws: the base of Image and Text. A graphic needs a RectTransform and adds a
// default one (100 x 100, centred) when its object has none. Only an active, enabled graphic with
// raycastTarget set catches the pointer.

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"

namespace sk {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The state colour a Button, Slider... tints this graphic with; multiplied with `color` when
    // drawn, so game code can set `color` without fighting the widget's tint.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    RectTransform* rectTransform() const;

    void Awake() override;

private:
    Color tint_ = Color::White();
};

// Channel-by-channel product of two colours.
inline Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace sk
