/*
 * Builds the controls sheet in code, from a dimmed background down to a table with three columns
 * and a close button. Lines gathers the text from the input bindings, Open sizes the box to the
 * number of lines and lays the cells out, and Close dismisses the object that carries the page.
 * The button and the back action both end in Close.
 */
#include "levels/ControlsPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputLabels.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ui/OverlayWidgets.h"

namespace skarvel {

namespace {
constexpr float kRowHeight = 34.0f;
const sk::Color kHeading{1.0f, 0.84f, 0.29f, 1.0f};
}  // namespace

ControlsPage* ControlsPage::Shown(sk::World& world) { return OverlayWidgets::FirstShown<ControlsPage>(world); }

// Row order is fixed: moving first, then the bound actions in binding order, then three rows of
// constant text. Without an Input in the world the Move keys read "-" and the action rows are left
// out, so the result has at least four lines.
std::vector<ControlsPage::Line> ControlsPage::Lines(const sk::World& world) {
    sk::Input* in = sk::Input::Find(world);
    std::vector<Line> out;
    out.push_back({"Move", in ? sk::MoveKeysLabel(in->axis("Horizontal"), in->axis("Vertical")) : "-",
                   "Left stick, D-pad"});
    if (in)
        for (const auto& a : in->bindings().actions())
            out.push_back({sk::ActionLabel(a.name), sk::KeysLabel(&a), sk::ButtonsLabel(&a)});
    out.push_back({"Back, close", "Escape", "B (in menus)"});
    out.push_back({"Menus", "Arrows, Tab, Enter", "D-pad, A"});
    out.push_back({"Fullscreen", "F11", "-"});
    return out;
}

ControlsPage& ControlsPage::Open(sk::World& world) {
    if (ControlsPage* p = Shown(world)) return *p;
    sk::GameObject& dim = OverlayWidgets::Sheet(world, kObjectName, kSortingOrder, 0.7f);
    // Sheet returns the dim layer; the page goes on its parent, so that Close, which dismisses the
    // page's own object, takes the whole sheet with it.
    sk::GameObject* root = &dim.transform.parent()->gameObject();
    auto* page = root->AddComponent<ControlsPage>();
    const auto lines = Lines(world);
    // The extra row is the column heading. With 10 lines the height is 170 + 34 * 11 = 544, so top
    // is 272, the last row is centred at 177 - 340 = -163 and the button at -227, which leaves 17
    // units between them.
    const float height = 170.0f + kRowHeight * static_cast<float>(lines.size() + 1);
    sk::GameObject& box =
        OverlayWidgets::Panel(dim, "Box", {0, 0}, {980, height}, {0.1f, 0.14f, 0.3f, 1.0f})->gameObject();
    const float top = height * 0.5f;
    OverlayWidgets::Label(box, "Title", {0, top - 40}, {900, 50}, "CONTROLS", 36, kHeading);
    const float columns[3] = {-320.0f, 20.0f, 340.0f};
    const float widths[3] = {300.0f, 360.0f, 260.0f};
    const char* heads[3] = {"", "Keyboard", "Gamepad"};
    float y = top - 95;
    for (int c = 0; c < 3; ++c)
        OverlayWidgets::Label(box, std::string("Head") + std::to_string(c), {columns[c], y}, {widths[c], kRowHeight},
                              heads[c], 24, kHeading);
    for (size_t i = 0; i < lines.size(); ++i) {
        y -= kRowHeight;
        const std::string cells[3] = {lines[i].what, lines[i].keys, lines[i].pad};
        for (int c = 0; c < 3; ++c) {
            sk::Text* t = OverlayWidgets::Label(box, "Row" + std::to_string(i) + "_" + std::to_string(c),
                                                {columns[c], y}, {widths[c], kRowHeight}, cells[c], 22);
            t->alignment = c == 0 ? sk::TextAnchor::MiddleLeft : sk::TextAnchor::MiddleCenter;
            // Headings aren't stored, so the cell of line i and column c is at texts[i * 3 + c].
            page->texts.emplace_back(t);
        }
    }
    page->closeButton.Reset(
        OverlayWidgets::Button(box, "Close", {0, -top + 45}, {200, 60}, "Close", {0.15f, 0.6f, 0.35f, 1}));
    // The listeners hold a Ref and test it before use, so a press that comes after the page has
    // gone does nothing.
    sk::Ref<ControlsPage> self(page);
    page->closeButton->onClick.AddListener([self] {
        if (self) self->Close();
    });
    auto* back = root->AddComponent<sk::BackAction>();
    back->onBack.AddListener([self] {
        if (self) self->Close();
    });
    back->firstFocus.Reset(&page->closeButton->gameObject());
    return *page;
}

void ControlsPage::Close() { OverlayWidgets::Dismiss(gameObject()); }

}  // namespace skarvel
