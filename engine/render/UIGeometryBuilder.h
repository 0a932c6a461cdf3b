#pragma once
// Turns the UI's draw list (engine/ui UIDrawList: every visible image and text, final colours,
// screen rects, the open dropdown list last) into UIGeometry: images with their fill amount
// (horizontal, vertical, radial) and kept aspect, texts through the font's glyphs, UTF-8, lines
// split on '\n' and placed by their alignment.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/UIGeometry.h"
#include "engine/ui/UIDrawList.h"

namespace sk {

class PictureLibrary;
class Font;

class UIGeometryBuilder {
public:
    // Text above this pixel size is drawn from glyphs of this size, scaled.
    static constexpr int kMaxRaster = 120;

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
