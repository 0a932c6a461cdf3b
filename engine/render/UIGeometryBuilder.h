#pragma once
// Turns the UI's draw list (engine/ui UIDrawList: every visible image and text, final colours,
// screen rects, the open dropdown list last) into UIGeometry: images with their fill amount
// (horizontal, vertical, radial) and kept aspect, texts through the font's glyphs, UTF-8, lines
// split on '\n' and placed by their alignment.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/UIGeometry.h"
#include "engine/ui/UIDrawList.h"

namespace sk {

class PictureLibrary;
class Font;

// Where the lines of a text go in its rect: what the renderer draws and what a layout check
// measures, worked out once.
struct TextPlacement {
    struct Line {
        std::vector<uint32_t> codepoints;
        float x = 0.0f;         // left edge, whole pixels
        float width = 0.0f;
        float baseline = 0.0f;  // whole pixels, y up
    };
    std::vector<Line> lines;
    int px = 0;                 // glyph pixel size asked of the font
    float scale = 1.0f;         // glyphs drawn at this multiple of px
    float top = 0.0f, bottom = 0.0f;   // the block of lines, y up
};

class UIGeometryBuilder {
public:
    // Text above this pixel size is drawn from glyphs of this size, scaled.
    static constexpr int kMaxRaster = 120;

    // The lines of `text` placed in `rect` at `pixels` size by `alignment`, measured with `font`.
    static TextPlacement PlaceText(Font& font, const std::string& text, const UIRect& rect, float pixels,
                                   TextAnchor alignment);

    UIGeometryBuilder(PictureLibrary& pictures, Font& regular, Font& bold)
        : pictures_(pictures), regular_(regular), bold_(bold) {}

    const UIGeometry& Build(const std::vector<UIDrawItem>& items);
    const UIGeometry& geometry() const { return geo_; }

    // A text inside `rect` (screen pixels) at `pixels` pixel size.
    void AddText(const std::string& text, const UIRect& rect, float pixels, TextAnchor alignment, bool bold,
                 const glm::vec4& color, const UIDrawItem* clip);
    // An image (a plain rectangle for a null picture), filled as the item says.
    void AddImage(const UIDrawItem& item, std::shared_ptr<const Picture> picture, const UIRect& rect);

private:
    void BuildOnce(const std::vector<UIDrawItem>& items);
    UIBatch& BatchFor(UITexture texture, const std::shared_ptr<const Picture>& picture, const UIDrawItem* clip,
                      bool magnified = false);
    void Triangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);

    PictureLibrary& pictures_;
    Font& regular_;
    Font& bold_;
    UIGeometry geo_;
};

}  // namespace sk
