// Canvas scaling and rect layout: where a rect lands on screen for its anchors, pivot, size,
// position and scale, on screens of several sizes.

#include "UIFixture.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UIWorldProjector.h"

namespace uitest {
namespace {

struct ScaleCase {
    const char* name;
    glm::vec2 screen;
    float match;
    float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, FollowsTheReferenceResolution) {
    sk::Canvas c;
    c.matchWidthOrHeight = GetParam().match;
    EXPECT_NEAR(c.ScaleFor(GetParam().screen), GetParam().expected, 1e-4f);
}

const std::vector<ScaleCase> kScales = {
    {"reference", {1280, 720}, 0.5f, 1.0f},
    {"doubled", {2560, 1440}, 0.5f, 2.0f},
    {"fullHd", {1920, 1080}, 0.5f, 1.5f},
    {"narrowMatchWidth", {640, 720}, 0.0f, 0.5f},
    {"narrowMatchHeight", {640, 720}, 1.0f, 1.0f},
    {"narrowBlended", {640, 720}, 0.5f, 0.70710678f},
    {"degenerateScreen", {0, 0}, 0.5f, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(UI, CanvasScale, ::testing::ValuesIn(kScales), [](auto& i) { return i.param.name; });

// Expand: the whole reference size fits whatever the window's shape.
class CanvasExpand : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasExpand, KeepsTheWholeReferenceSizeOnScreen) {
    sk::Canvas c;
    c.scaleMode = sk::CanvasScaleMode::Expand;
    const float k = c.ScaleFor(GetParam().screen);
    EXPECT_NEAR(k, GetParam().expected, 1e-4f);
    EXPECT_LE(1280.0f * k, GetParam().screen.x + 1e-3f);
    EXPECT_LE(720.0f * k, GetParam().screen.y + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(UI, CanvasExpand,
                         ::testing::Values(ScaleCase{"wide16by9", {1920, 1080}, 0.5f, 1.5f},
                                           ScaleCase{"fourByThree", {1024, 768}, 0.5f, 0.8f},
                                           ScaleCase{"ultraWide21by9", {2560, 1080}, 0.5f, 1.5f},
                                           ScaleCase{"portrait", {720, 1280}, 0.5f, 0.5625f},
                                           ScaleCase{"minimumWindow", {960, 540}, 0.5f, 0.75f}),
                         [](auto& i) { return i.param.name; });

struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 scale;
    sk::UIRect expected;   // screen pixels at 1280x720
};

class RectLayout : public UIWorld, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayout, PlacesTheRectOnScreen) {
    const RectCase& c = GetParam();
    sk::Canvas* canvas = MakeCanvas();
    sk::RectTransform* rt = MakeRect(canvas->gameObject(), "R", c.position, c.size);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->transform().localScale = {c.scale, 1.0f};
    ui().Layout();
    const sk::UIRect r = rt->screenRect();
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3f);
}

const std::vector<RectCase> kRects = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1}, {{590, 335}, {690, 385}}},
    {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -20}, {100, 50}, {1, 1}, {{690, 315}, {790, 365}}},
    {"topLeftCorner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 40}, {1, 1}, {{10, 670}, {210, 710}}},
    {"bottomRightPivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {80, 80}, {1, 1}, {{1200, 0}, {1280, 80}}},
    {"stretchWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {1, 1}, {{20, 10}, {1260, 710}}},
    {"stretchTopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {1, 1}, {{0, 660}, {1280, 720}}},
    {"scaledAroundPivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {2, 0.5f}, {{640, 360}, {840, 410}}},
};
INSTANTIATE_TEST_SUITE_P(UI, RectLayout, ::testing::ValuesIn(kRects), [](auto& i) { return i.param.name; });

TEST_F(UIWorld, LayoutScalesWithTheWindowAndKeepsAnchorsAtTheEdges) {
    sk::Canvas* canvas = MakeCanvas();
    sk::RectTransform* corner = MakeRect(canvas->gameObject(), "Corner", {-10, -10}, {100, 40}, {1, 1});
    corner->pivot = {1, 1};
    sk::RectTransform* child = MakeRect(corner->gameObject(), "Child", {0, 0}, {20, 20});
    ui().SetScreenSize({2560, 1440});
    ui().Layout();
    EXPECT_EQ(corner->screenRect(), (sk::UIRect{{2340, 1340}, {2540, 1420}}));
    // A child of a scaled canvas is scaled too: 20 units are 40 pixels.
    EXPECT_EQ(child->screenRect(), (sk::UIRect{{2420, 1360}, {2460, 1400}}));
    // The canvas transform maps its units to pixels, so UI positions read in pixels.
    EXPECT_NEAR(child->transform().position().x, 2440.0f, 1e-3f);
    EXPECT_NEAR(child->transform().position().y, 1380.0f, 1e-3f);
}

TEST_F(UIWorld, MovingTheTransformMovesTheRectAndAnchoredPositionFollows) {
    sk::Canvas* canvas = MakeCanvas();
    sk::RectTransform* rt = MakeRect(canvas->gameObject(), "R", {0, 0}, {10, 10});
    ui().Layout();
    rt->transform().SetPosition({740.0f, 400.0f, 0.0f});   // screen pixels through the canvas
    ui().Layout();
    EXPECT_NEAR(rt->anchoredPosition.x, 100.0f, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 40.0f, 1e-3f);
    EXPECT_NEAR(rt->screenRect().center().x, 740.0f, 1e-3f);
    // And the other way round: a new anchored position wins at the next pass.
    rt->anchoredPosition = {-100, 0};
    ui().Layout();
    EXPECT_NEAR(rt->transform().position().x, 540.0f, 1e-3f);
}

TEST_F(UIWorld, VerticalLayoutGroupStacksActiveChildrenAndFitsItsLength) {
    sk::Canvas* canvas = MakeCanvas();
    sk::RectTransform* list = MakeRect(canvas->gameObject(), "List", {0, 0}, {300, 10}, {0.5f, 1.0f});
    list->pivot = {0.5f, 1.0f};
    auto* group = list->gameObject().AddComponent<sk::LayoutGroup>();
    group->spacing = 5;
    group->padding = {10, 10, 4, 6};
    group->fitContent = true;
    sk::RectTransform* a = MakeRect(list->gameObject(), "A", {0, 0}, {50, 40});
    sk::RectTransform* hidden = MakeRect(list->gameObject(), "Hidden", {0, 0}, {50, 1000});
    sk::RectTransform* b = MakeRect(list->gameObject(), "B", {0, 0}, {50, 30});
    hidden->gameObject().SetActive(false);
    ui().Layout();
    EXPECT_FLOAT_EQ(list->screenRect().height(), 4 + 40 + 5 + 30 + 6);
    EXPECT_EQ(a->screenRect(), (sk::UIRect{{500, 676}, {780, 716}}));
    EXPECT_EQ(b->screenRect(), (sk::UIRect{{500, 641}, {780, 671}}));
}

// A group of a type made from LayoutGroup, behind a picture on its object, arranges like one; the
// pass reads its switch every time: off, the children stay where they are put; on, it stacks again.
class StackGroup : public sk::LayoutGroup {};

TEST_F(UIWorld, DerivedLayoutGroupsArrangeAndStopWhileSwitchedOff) {
    sk::Canvas* canvas = MakeCanvas();
    sk::RectTransform* list = MakeRect(canvas->gameObject(), "List", {0, 0}, {300, 100}, {0.5f, 1.0f});
    list->pivot = {0.5f, 1.0f};
    list->gameObject().AddComponent<sk::Image>();
    auto* group = list->gameObject().AddComponent<StackGroup>();
    sk::RectTransform* a = MakeRect(list->gameObject(), "A", {0, 0}, {50, 40});
    ui().Layout();
    EXPECT_FLOAT_EQ(a->screenRect().max.y, 720.0f) << "stacked from the top";
    group->SetEnabled(false);
    a->anchoredPosition.y = -50.0f;
    ui().Layout();
    EXPECT_FLOAT_EQ(a->screenRect().max.y, 690.0f) << "left where it was put: its centre 50 below the top";
    group->SetEnabled(true);
    ui().Layout();
    EXPECT_FLOAT_EQ(a->screenRect().max.y, 720.0f);
}

TEST_F(UIWorld, ScrollListMovesItsContentAndClipsIt) {
    sk::Canvas* canvas = MakeCanvas();
    sk::RectTransform* view = MakeRect(canvas->gameObject(), "View", {0, 0}, {200, 100});
    auto* scroll = view->gameObject().AddComponent<sk::ScrollList>();
    sk::RectTransform* content = MakeRect(view->gameObject(), "Content", {0, 0}, {200, 400}, {0.5f, 1.0f});
    scroll->content.Reset(content);
    sk::RectTransform* row = MakeRect(content->gameObject(), "Row", {0, 0}, {200, 50}, {0.5f, 1.0f});
    row->pivot = {0.5f, 1.0f};
    row->gameObject().AddComponent<sk::Image>();
    ui().Layout();
    // At the top, the content's top edge meets the view's top edge.
    EXPECT_FLOAT_EQ(content->screenRect().max.y, view->screenRect().max.y);
    scroll->SetNormalizedPosition({0.0f, 0.0f});   // the bottom end
    ui().Layout();
    EXPECT_FLOAT_EQ(content->screenRect().min.y, view->screenRect().min.y);
    // The first row is now far above the view: clipped away, it no longer catches the pointer.
    EXPECT_EQ(ui().Raycast(row->screenRect().center()), nullptr);
    const auto& nodes = ui().nodes();
    auto it = std::find_if(nodes.begin(), nodes.end(), [&](const sk::UINode& n) { return n.object == &row->gameObject(); });
    ASSERT_NE(it, nodes.end());
    EXPECT_TRUE(it->clipped);
    EXPECT_EQ(it->clip, view->screenRect());
}

// A camera looking down +z from the origin: x and y map to pixels around the screen centre, and
// a point twice as far spans half as many pixels; nothing at z <= 0 shows.
class TestCamera : public sk::UIWorldProjector {
public:
    bool Project(const glm::vec3& p, glm::vec2& screen, float& ppu) const override {
        if (p.z <= 0.0f) return false;
        ppu = 1000.0f / p.z;
        screen = glm::vec2(640.0f, 360.0f) + glm::vec2(p.x, p.y) * ppu;
        return true;
    }
};

TEST_F(UIWorld, AWorldCanvasFollowsItsObjectOnScreenAndShrinksWithDistance) {
    TestCamera camera;
    world.Provide<sk::UIWorldProjector>(&camera);
    sk::GameObject* runner = world.CreateObject("Runner");
    runner->transform.SetPosition({1.0f, 0.0f, 10.0f});
    sk::GameObject* tagObj = world.CreateObject("CanvasName", &runner->transform);
    tagObj->transform.localPosition = {0.0f, 0.5f, 0.0f};
    tagObj->AddComponent<sk::RectTransform>()->sizeDelta = {200.0f, 40.0f};
    auto* tag = tagObj->AddComponent<sk::Canvas>();
    tag->renderMode = sk::CanvasRenderMode::WorldSpace;
    tag->worldScale = 0.01f;
    sk::RectTransform* bar = MakeRect(*tagObj, "Bar", {0, 0}, {100, 20});
    bar->gameObject().AddComponent<sk::Image>();
    sk::Canvas* hud = MakeCanvas("Hud");
    MakeImage(hud->gameObject(), "Cover", {-500, 0}, {100, 100});

    ui().Layout();
    // 100 px per world unit at z = 10, one canvas unit is 0.01 world units: 1 px per unit.
    EXPECT_EQ(bar->screenRect(), (sk::UIRect{{690, 400}, {790, 420}}));
    EXPECT_EQ(ui().Raycast({740, 410}), &bar->gameObject());
    EXPECT_EQ(ui().RootCanvases().back(), hud) << "world canvases draw under the screen ones";
    EXPECT_EQ(runner->transform.position(), glm::vec3(1.0f, 0.0f, 10.0f)) << "the layout leaves the world alone";

    runner->transform.SetPosition({0.0f, 0.0f, 20.0f});
    ui().Layout();
    EXPECT_EQ(bar->screenRect(), (sk::UIRect{{615, 380}, {665, 390}}));
    runner->transform.SetPosition({0.0f, 0.0f, -5.0f});   // behind the camera
    ui().Layout();
    EXPECT_EQ(ui().Raycast({640, 360}), nullptr);
    EXPECT_EQ(ui().RootCanvases().size(), 1u);
}

// A world canvas of fixed pixel size (a runner's name tag) reads as part of the screen: it draws
// over the HUD, yet under a shown panel that covers the screen and takes the pointer (a popup);
// a full-screen tint that lets the pointer through does not hide it. One that scales with
// distance stays in the scene, under the HUD.
struct TagOrderCase {
    const char* name;
    bool fixedSize;
    bool cover;          // a full-screen panel in a canvas above the HUD
    bool coverCatches;   // ...that takes the pointer
    bool coverShown;
    bool overHud;        // the tag draws after the HUD panel under it
    bool underCover;     // the tag draws before the full-screen panel
};

class WorldTagOrder : public UIWorld, public ::testing::WithParamInterface<TagOrderCase> {};

TEST_P(WorldTagOrder, DrawsWhereAPlayerExpects) {
    const TagOrderCase& c = GetParam();
    TestCamera camera;
    world.Provide<sk::UIWorldProjector>(&camera);
    sk::GameObject* tagObj = world.CreateObject("CanvasName");
    tagObj->transform.SetPosition({0.0f, 0.0f, 10.0f});
    tagObj->AddComponent<sk::RectTransform>()->sizeDelta = {170.0f, 30.0f};
    auto* tag = tagObj->AddComponent<sk::Canvas>();
    tag->renderMode = sk::CanvasRenderMode::WorldSpace;
    tag->scaleMode = c.fixedSize ? sk::CanvasScaleMode::ConstantPixelSize : sk::CanvasScaleMode::ScaleWithScreenSize;
    tagObj->AddComponent<sk::Image>()->raycastTarget = false;
    sk::Canvas* hud = MakeCanvas("Hud", 3);
    sk::Image* panel = MakeImage(hud->gameObject(), "Panel", {0, 0}, {400, 100});
    sk::Image* cover = nullptr;
    if (c.cover) {
        sk::Canvas* popups = MakeCanvas("Popups", 5);
        cover = MakeImage(popups->gameObject(), "Cover", {0, 0}, {1280, 720});
        cover->raycastTarget = c.coverCatches;
        cover->gameObject().SetActive(c.coverShown);
        MakeImage(cover->gameObject(), "Box", {0, 0}, {300, 200});
    }

    ui().Layout();
    auto at = [&](const sk::GameObject* o) {
        const auto& n = ui().nodes();
        auto it = std::find_if(n.begin(), n.end(), [&](const sk::UINode& x) { return x.object == o; });
        return it == n.end() ? -1 : static_cast<int>(it - n.begin());
    };
    ASSERT_GE(at(tagObj), 0);
    EXPECT_EQ(at(tagObj) > at(&panel->gameObject()), c.overHud);
    if (cover && c.coverShown) {
        EXPECT_EQ(at(tagObj) < at(&cover->gameObject()), c.underCover);
    }
    if (cover && c.coverShown && c.underCover) {
        EXPECT_LT(at(tagObj), at(world.Find("Box"))) << "the popup's box covers it too";
    }
    EXPECT_EQ(ui().Raycast({640, 360}) == tagObj, false) << "a tag never catches the pointer";
    world.Provide<sk::UIWorldProjector>(nullptr);
}

INSTANTIATE_TEST_SUITE_P(UIWorld, WorldTagOrder,
                         ::testing::Values(TagOrderCase{"overTheHud", true, false, false, false, true, false},
                                           TagOrderCase{"underAPopup", true, true, true, true, true, true},
                                           TagOrderCase{"overATint", true, true, false, true, true, false},
                                           TagOrderCase{"overAHiddenPopup", true, true, true, false, true, false},
                                           TagOrderCase{"scaledStaysInTheScene", false, true, true, true, false, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace uitest
