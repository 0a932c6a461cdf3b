// What the renderer is handed: every visible graphic in draw order with its final colour, rect,
// picture, fill and text, and an open dropdown list over everything.

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UIDrawList.h"

namespace uitest {
namespace {

class DrawList : public UIWorld {
protected:
    // Build reads the layout made by the step, so changes to objects made just before Draw() are
    // already in the list.
    std::vector<sk::UIDrawItem> Draw() {
        world.Step();   // the frame's end lays the UI out
        return sk::UIDrawList::Build(ui());
    }
    // Gives object names in draw order. The ":text" suffix tells a text from an image, so one
    // comparison checks both order and kind.
    std::vector<std::string> Names(const std::vector<sk::UIDrawItem>& items) {
        std::vector<std::string> out;
        for (auto& i : items) out.push_back(i.object->name + (i.kind == sk::UIDrawKind::Text ? ":text" : ""));
        return out;
    }
};

TEST_F(DrawList, ListsVisibleGraphicsBackToFrontAcrossCanvases) {
    // The canvas that must end up in front is created first, so the expected order can come only
    // from sortingOrder, not from the order of creation.
    sk::Canvas* hud = MakeCanvas("Hud", 1);
    sk::Canvas* menu = MakeCanvas("Menu", 0);
    MakeImage(hud->gameObject(), "Life", {0, 0}, {10, 10});
    sk::Image* panel = MakeImage(menu->gameObject(), "Panel", {0, 0}, {300, 300});
    auto* title = MakeRect(panel->gameObject(), "Title", {0, 100}, {200, 40})->gameObject().AddComponent<sk::Text>();
    title->text = "Shop";
    // Three ways to be left out of the list: an inactive object, a disabled image, and a text that
    // was never given a string.
    MakeImage(panel->gameObject(), "Hidden", {0, 0}, {10, 10})->gameObject().SetActive(false);
    MakeImage(panel->gameObject(), "Off", {0, 0}, {10, 10})->SetEnabled(false);
    auto* empty = MakeRect(panel->gameObject(), "Empty", {0, 0}, {10, 10})->gameObject().AddComponent<sk::Text>();
    (void)empty;
    EXPECT_EQ(Names(Draw()), (std::vector<std::string>{"Panel", "Title:text", "Life"}));
}

TEST_F(DrawList, ColoursCarryTheStateTintAndTheGroupAlpha) {
    sk::Canvas* c = MakeCanvas();
    c->gameObject().AddComponent<sk::CanvasGroup>()->alpha = 0.5f;
    sk::Button* b = MakeButton(c->gameObject(), "Btn", {0, 0}, {100, 40});
    // Without a fade the disabled tint applies in full on the first frame, so the colour can be
    // checked exactly.
    b->colors.fadeDuration = 0.0f;
    b->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    b->GetComponent<sk::Image>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
    b->interactable = false;
    const auto items = Draw();
    ASSERT_EQ(items.size(), 1u);
    // Red (1, 0, 0, 1) times the disabled tint gives (0.5, 0, 0, 0.5). The group's 0.5 then
    // multiplies the alpha alone, which makes 0.25.
    EXPECT_EQ(items[0].color, (sk::Color{0.5f, 0.0f, 0.0f, 0.25f}));
    EXPECT_EQ(items[0].state, sk::SelectionState::Disabled);
}

TEST_F(DrawList, ImagesAndTextsAreGivenInScreenPixelsAtTheWindowScale) {
    sk::Canvas* c = MakeCanvas();
    sk::Image* gauge = MakeImage(c->gameObject(), "Gauge", {0, 0}, {100, 100});
    gauge->sprite.name = "ring";
    gauge->fillAmount = 1.7f;
    gauge->fillMethod = sk::FillMethod::Radial360;
    auto* t = MakeRect(c->gameObject(), "Count", {200, 0}, {100, 50})->gameObject().AddComponent<sk::Text>();
    t->text = "x3";
    t->fontSize = 20;
    t->alignment = sk::TextAnchor::MiddleRight;
    // Twice the fixture's 1280 by 720, so everything doubles. The 100-unit gauge becomes 200
    // pixels around the centre (1280, 720), from 1180 to 1380 across and 620 to 820 down, and the
    // font goes from 20 to 40.
    ui().SetScreenSize({2560, 1440});
    const auto items = Draw();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].rect, (sk::UIRect{{1180, 620}, {1380, 820}}));
    EXPECT_EQ(items[0].picture.name, "ring");
    // The 1.7 set above is clamped to a full gauge.
    EXPECT_FLOAT_EQ(items[0].fillAmount, 1.0f);
    EXPECT_EQ(items[0].fillMethod, sk::FillMethod::Radial360);
    EXPECT_EQ(items[1].text, "x3");
    EXPECT_FLOAT_EQ(items[1].fontSize, 40.0f);
    EXPECT_EQ(items[1].alignment, sk::TextAnchor::MiddleRight);
}

TEST_F(DrawList, ATextScaledDownToNothingIsNotDrawnAndAHalfScaledOneIsHalfSize) {
    sk::Canvas* c = MakeCanvas();
    sk::Image* strip = MakeImage(c->gameObject(), "Strip", {0, 0}, {400, 50});
    auto* t = MakeRect(strip->gameObject(), "Info", {0, 0}, {400, 50})->gameObject().AddComponent<sk::Text>();
    t->text = "Ana finish !";
    t->fontSize = 24;
    // Besides an exact zero, 0.02 is tried: 24 times 0.02 is 0.48, less than one pixel, and such a
    // text must be dropped as well.
    for (const float scale : {0.0f, 0.02f}) {
        strip->transform().localScale = glm::vec3(scale, scale, 1.0f);
        for (const sk::UIDrawItem& it : Draw()) EXPECT_NE(it.kind, sk::UIDrawKind::Text) << "at scale " << scale;
    }
    // The scale is set on the parent strip and reaches the text below it: 24 becomes 12.
    strip->transform().localScale = glm::vec3(0.5f, 0.5f, 1.0f);
    const auto items = Draw();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[1].fontSize, 12.0f);
}

TEST_F(DrawList, AnOpenDropdownListIsDrawnLastWithTheChosenRowMarked) {
    sk::Canvas* low = MakeCanvas("Low", 0);
    sk::Canvas* high = MakeCanvas("High", 9);
    sk::Image* box = MakeImage(low->gameObject(), "Count", {0, 0}, {100, 30});
    auto* d = box->gameObject().AddComponent<sk::Dropdown>();
    d->AddOptions(std::vector<std::string>{"2", "4"});
    d->SetValue(1);
    // This canvas has order 9 while the dropdown's own has 0, so the open list must rise above
    // every canvas, not just its own.
    MakeImage(high->gameObject(), "Top", {0, 0}, {10, 10});
    // This step lays out the box before the list opens. Build is then called without another step,
    // so the open list has to appear at once.
    Draw();
    d->Show();
    const auto items = sk::UIDrawList::Build(ui());
    // The box and "Top" come first, then a background and a text for each row: 2 and 3 for "2", 4
    // and 5 for "4". Value 1 is the second option, so item 4 carries the selected colour.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[1].object->name, "Top");
    EXPECT_EQ(items[4].color, d->selectedItemColor);
    EXPECT_EQ(items[5].text, "4");
    EXPECT_LT(items[5].rect.max.y, items[3].rect.max.y);
}

}  // namespace
}  // namespace uitest
