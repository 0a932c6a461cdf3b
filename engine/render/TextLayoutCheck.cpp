/*
 * Finds UI text that spills out of its panel or runs into other text, using only a frame's draw
 * list. Load must succeed first, since text whose font is not loaded is skipped. Problems asks
 * Boxes for the visible texts, and Boxes places each one with the same PlaceText call that drawing
 * uses, then cuts it to its clip and looks for a panel. Problems then tests each box against its
 * panel and against the boxes after it.
 */
#include "engine/render/TextLayoutCheck.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/UIGeometryBuilder.h"

namespace sk {

namespace {

bool Meet(const UIRect& a, const UIRect& b, float tolerance) {
    const UIRect i = a.Intersect(b);
    return i.width() > tolerance && i.height() > tolerance;
}

bool Inside(const UIRect& inner, const UIRect& outer, float tolerance) {
    return inner.min.x >= outer.min.x - tolerance && inner.min.y >= outer.min.y - tolerance &&
           inner.max.x <= outer.max.x + tolerance && inner.max.y <= outer.max.y + tolerance;
}

}  // namespace

bool TextLayoutCheck::Load(std::string& error) {
    return regular_.Load(Font::kRegularPath, error) && bold_.Load(Font::kBoldPath, error);
}

std::string TextLayoutCheck::PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* t = object.transform.parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

std::vector<TextLayoutCheck::Box> TextLayoutCheck::Boxes(const std::vector<UIDrawItem>& items) {
    // Gathered from the whole list before any text is looked at, so a panel is found wherever it
    // stands in draw order. An object with several images keeps the first, as emplace does not
    // replace.
    std::unordered_map<const GameObject*, UIRect> images;
    for (const UIDrawItem& it : items)
        if (it.kind == UIDrawKind::Image && it.object && it.color.a > 0.02f) images.emplace(it.object, it.rect);

    std::vector<Box> out;
    for (size_t index = 0; index < items.size(); ++index) {
        const UIDrawItem& it = items[index];
        if (it.kind != UIDrawKind::Text || !it.object || it.text.empty() || it.color.a <= 0.02f) continue;
        Font& font = it.bold && bold_.loaded() ? bold_ : regular_;
        if (!font.loaded()) continue;
        // Placed exactly as the renderer places it.
        const TextPlacement placed = UIGeometryBuilder::PlaceText(font, it.text, it.rect, it.fontSize, it.alignment);
        // Starts inside out, so a text with only zero-width lines leaves right below left and is
        // dropped.
        float left = 1e9f, right = -1e9f;
        for (const TextPlacement::Line& line : placed.lines) {
            if (line.width <= 0.0f) continue;
            left = std::min(left, line.x);
            right = std::max(right, line.x + line.width);
        }
        if (right < left) continue;
        Box b;
        b.object = it.object;
        b.path = PathOf(*it.object);
        b.text = it.text;
        b.box = UIRect{{left, placed.bottom}, {right, placed.top}};
        if (it.clipped) b.box = b.box.Intersect(it.clip);
        if (b.box.width() <= 0.0f || b.box.height() <= 0.0f) continue;
        // A text under an opaque panel drawn later (the menu behind a popup) is not seen.
        bool hidden = false;
        // One image has to cover the whole box: two that hide half each leave the text counted as
        // seen.
        for (size_t j = index + 1; j < items.size() && !hidden; ++j)
            hidden = items[j].kind == UIDrawKind::Image && items[j].color.a >= 0.9f &&
                     Inside(b.box, items[j].clipped ? items[j].rect.Intersect(items[j].clip) : items[j].rect, 0.0f);
        if (hidden) continue;
        // The walk starts at the parent, so an image on the text's own object is not its panel.
        for (const Transform* t = it.object->transform.parent(); t; t = t->parent())
            if (auto found = images.find(&t->gameObject()); found != images.end()) {
                b.panel = found->second;
                b.hasPanel = true;
                break;
            }
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<std::string> TextLayoutCheck::Problems(const std::vector<UIDrawItem>& items, float tolerance) {
    const std::vector<Box> boxes = Boxes(items);
    std::vector<std::string> out;
    auto say = [](const Box& b) { return b.path + " '" + b.text + "'"; };
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].hasPanel && !Inside(boxes[i].box, boxes[i].panel, tolerance))
            out.push_back("outside its panel: " + say(boxes[i]));
        // Starting at i + 1 reports a pair once and never tests a box against itself.
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (Meet(boxes[i].box, boxes[j].box, tolerance))
                out.push_back("overlap: " + say(boxes[i]) + " / " + say(boxes[j]));
    }
    return out;
}

}  // namespace sk
