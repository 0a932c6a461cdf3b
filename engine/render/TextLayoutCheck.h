#pragma once
// Checks one frame's UI text the way a player reads it: every drawn text box (the lines as the
// renderer places them, measured with the same fonts) must stay inside its panel (the nearest
// object above it that draws an image) and must not overlap another drawn text box. A text wholly
// under an opaque image drawn after it is not seen and not checked. Works on the draw list, so it
// sees the layout, not the pixels.

#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/UIDrawList.h"

namespace sk {

class TextLayoutCheck {
public:
    struct Box {
        const GameObject* object = nullptr;
        std::string path;      // "CanvasMenu/PanelShop/Info"
        std::string text;
        UIRect box;            // the lines' box, screen pixels
        UIRect panel;          // the panel it must stay in
        bool hasPanel = false;
    };

    // Loads the two fonts the renderer draws with; false with the reason.
    bool Load(std::string& error);
    // The text boxes drawn in a frame (visible texts only).
    std::vector<Box> Boxes(const std::vector<UIDrawItem>& items);
    // One line per fault: "overlap: A 'text' / B 'text'", "outside its panel: A 'text'". Boxes
    // closer than `tolerance` pixels to touching count as apart.
    std::vector<std::string> Problems(const std::vector<UIDrawItem>& items, float tolerance = 1.0f);

    static std::string PathOf(const GameObject& object);

private:
    Font regular_, bold_;
};

}  // namespace sk
