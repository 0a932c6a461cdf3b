#pragma once
// What the UI shows this frame, flattened for the renderer: one item per visible graphic (image
// or text) in draw order, back to front, in screen pixels, with every colour already final (the
// graphic's colour x its widget's state tint x the CanvasGroup alpha above it). An open Dropdown
// list comes last, over every canvas. The renderer needs nothing else from the widgets.

#include <string>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace sk {

class UISystem;

enum class UIDrawKind { Image, Text };

struct UIDrawItem {
    UIDrawKind kind = UIDrawKind::Image;
    const GameObject* object = nullptr;   // valid only while the frame is drawn
    UIRect rect;                    // screen pixels, y up, origin bottom-left
    UIRect clip;                    // drawn only inside this when `clipped`
    bool clipped = false;
    Color color;                    // final colour (alpha included)
    int canvasOrder = 0;            // sortingOrder of its root canvas
    SelectionState state = SelectionState::Normal;   // of the widget the graphic belongs to

    // Images: picture (empty: a plain rectangle) and how much of it shows.
    PictureRef picture;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;        // clamped to 0..1
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Texts: UTF-8 string, size in screen pixels, where it sits in the rect.
    std::string text;
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
};

class UIDrawList {
public:
    // Builds the list from the system's last layout (UISystem::Layout runs at the end of every
    // frame, so a renderer calls this in its draw step).
    static std::vector<UIDrawItem> Build(const UISystem& ui);
};

}  // namespace sk
