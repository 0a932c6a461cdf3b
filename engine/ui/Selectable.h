#pragma once
// The base of every widget the pointer works: Button, Slider, Toggle, Dropdown, Scrollbar. It
// tracks the pointer (inside, pressed) and tints its target graphic with the colour of its state.
// A widget that is not interactable (its own flag, or a CanvasGroup above it) still catches the
// pointer where it is drawn, so nothing behind it reacts, but does nothing itself.

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Playhead.h"
#include "engine/ui/PointerEvents.h"

namespace sk {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;   // unscaled seconds
};

// JSON: { "normal": colour, "highlighted": ..., "pressed": ..., "disabled": ...,
//         "multiplier": n, "fadeDuration": s }, every key optional.
template <>
struct FieldCodec<ColorBlock> {
    static bool Read(const Json& j, ColorBlock& v, LoadContext& ctx, std::string& err);
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class SelectableTransition { None, ColorTint };

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;   // the Graphic on the same object when not set

    // Its own flag and every CanvasGroup above it allow interaction.
    bool IsInteractable() const;
    SelectionState state() const;
    bool isPointerInside() const { return inside_; }
    bool isPointerDown() const { return down_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;

private:
    Color StateColor() const;
    void RefreshTint(bool instant);

    bool inside_ = false;
    bool down_ = false;
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    Playhead fade_;
};

}  // namespace sk
