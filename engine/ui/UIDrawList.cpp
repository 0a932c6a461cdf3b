/*
 * Turns the nodes of the last layout pass into a flat list of images and texts. Build walks the
 * nodes in order, passes over dead or fully transparent ones, and for each enabled Graphic folds
 * the inherited alpha into the colour and looks up the state of the widget around it. A second
 * walk appends the rows of expanded dropdowns. Node rects, clips and alphas are copied as they
 * stand, so the list is only as current as that layout.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UISystem.h"

namespace sk {

namespace {

// The widget whose state tints this graphic: a Selectable targeting it, on it or above it.
SelectionState StateOf(const Graphic& g) {
    // Climbs from the graphic's object to the root. A Selectable that names this graphic as its
    // target wins at any height, even over a closer one that does not; otherwise the closest one
    // decides, and with none the state is Normal.
    const Selectable* nearest = nullptr;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (const auto* s = dynamic_cast<const Selectable*>(c.get())) {
                if (s->targetGraphic.get() == &g) return s->state();
                if (!nearest) nearest = s;
            }
    return nearest ? nearest->state() : SelectionState::Normal;
}

Color Final(const Graphic& g, float alpha) {
    Color c = Multiply(g.color, g.tint());
    // Only alpha takes the inherited factor: a colour alpha of 0.8 under a group at 0.5 ends at
    // 0.4.
    c.a *= alpha;
    return c;
}

void AddDropdownList(const Dropdown& d, std::vector<UIDrawItem>& out) {
    const auto rows = d.ItemRects();
    const RectTransform* rt = d.GetComponent<RectTransform>();
    // The absolute value keeps padding and font size positive when the dropdown is mirrored.
    const float scale = rt ? std::abs(rt->frame().scale.y) : 1.0f;
    for (size_t i = 0; i < rows.size(); ++i) {
        UIDrawItem bg;
        bg.kind = UIDrawKind::Image;
        bg.object = &d.gameObject();
        bg.rect = rows[i];
        bg.color = static_cast<int>(i) == d.value() ? d.selectedItemColor : d.listColor;
        bg.canvasOrder = 1 << 20;
        out.push_back(bg);
        // The label starts as a copy of the background, which gives it the same object and canvas
        // order, and is pushed after it so that the text draws on top.
        UIDrawItem label = bg;
        label.kind = UIDrawKind::Text;
        // Insets both sides by 10 canvas units: at scale 2 a row from x 100 to 300 holds text from
        // 120 to 280.
        label.rect = {rows[i].min + glm::vec2(10.0f * scale, 0.0f), rows[i].max - glm::vec2(10.0f * scale, 0.0f)};
        label.color = d.itemTextColor;
        label.text = d.options[i].text;
        label.fontSize = static_cast<float>(d.itemFontSize) * scale;
        label.alignment = TextAnchor::MiddleLeft;
        out.push_back(label);
    }
}

}  // namespace

std::vector<UIDrawItem> UIDrawList::Build(const UISystem& ui) {
    std::vector<UIDrawItem> out;
    out.reserve(ui.nodes().size());
    for (const UINode& n : ui.nodes()) {
        if (!n.object || !n.object->Alive() || n.alpha <= 0.0f) continue;
        const int order = n.canvas ? n.canvas->sortingOrder : 0;
        for (const auto& comp : n.object->components()) {
            const auto* g = dynamic_cast<const Graphic*>(comp.get());
            if (!g || !g->enabled()) continue;
            UIDrawItem item;
            item.object = n.object;
            item.rect = n.screen;
            item.clip = n.clip;
            item.clipped = n.clipped;
            item.color = Final(*g, n.alpha);
            item.canvasOrder = order;
            item.state = StateOf(*g);
            if (const auto* img = dynamic_cast<const Image*>(g)) {
                item.kind = UIDrawKind::Image;
                item.picture = img->sprite;
                item.fillMethod = img->fillMethod;
                item.fillAmount = std::clamp(img->fillAmount, 0.0f, 1.0f);
                item.fillOrigin = img->fillOrigin;
                item.fillClockwise = img->fillClockwise;
                item.preserveAspect = img->preserveAspect;
            } else if (const auto* txt = dynamic_cast<const Text*>(g)) {
                if (txt->text.empty()) continue;
                item.kind = UIDrawKind::Text;
                item.text = txt->text;
                // A 14 unit font at scale 0.05 comes to 0.7 pixels and is dropped by the check
                // below.
                item.fontSize = static_cast<float>(txt->fontSize) * std::abs(n.scale.y);
                // Scaled down to nothing (a strip animated out): not a speck at the smallest size.
                if (item.fontSize < 1.0f) continue;
                item.alignment = txt->alignment;
                item.bold = txt->bold;
            } else {
                continue;
            }
            out.push_back(std::move(item));
        }
    }
    // This needs its own walk: adding rows during the first one would let later nodes draw over
    // them.
    for (const UINode& n : ui.nodes())
        if (n.object && n.object->Alive())
            if (auto* d = n.object->GetComponent<Dropdown>(); d && d->expanded()) AddDropdownList(*d, out);
    return out;
}

}  // namespace sk
