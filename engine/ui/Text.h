#pragma once
// A line (or lines, split on '\n') of text drawn inside its rect with the given alignment. The
// font size is in canvas units: the renderer receives it multiplied by the canvas scale.

#include <string>

#include "engine/ui/Graphic.h"

namespace sk {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    void SetText(const std::string& s) { text = s; }
};

}  // namespace sk
