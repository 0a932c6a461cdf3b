// The UI's layer: a steady screen is drawn once and then laid over; whatever changes (a label, a
// widget moved or tinted, a clip, the screen, the glyph atlas) is never taken from a stale layer.

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Font.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/UIGeometryBuilder.h"
#include "engine/render/UILayerCache.h"

namespace {

constexpr glm::ivec2 kScreen{1280, 720};

// A menu in small: two full-screen see-through panels, a button and two labels over them.
std::vector<sk::UIDrawItem> Menu() {
    std::vector<sk::UIDrawItem> items;
    auto image = [&](sk::UIRect r, sk::Color c) {
        sk::UIDrawItem it;
        it.rect = r;
        it.color = c;
        items.push_back(it);
    };
    auto text = [&](const std::string& s, sk::UIRect r) {
        sk::UIDrawItem it;
        it.kind = sk::UIDrawKind::Text;
        it.rect = r;
        it.text = s;
        it.fontSize = 32.0f;
        it.alignment = sk::TextAnchor::MiddleCenter;
        it.color = sk::Color::White();
        items.push_back(it);
    };
    image({{0, 0}, {1280, 720}}, {0.1f, 0.2f, 0.4f, 0.8f});
    image({{0, 0}, {1280, 720}}, {0.0f, 0.0f, 0.0f, 0.3f});
    image({{440, 300}, {840, 420}}, {0.2f, 0.4f, 1.0f, 1.0f});
    text("PLAY", {{440, 300}, {840, 420}});
    text("Best 12.34", {{40, 640}, {400, 700}});
    return items;
}

class UILayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!regular.Load(sk::Font::kRegularPath, error)) GTEST_SKIP() << error << " (install fonts-dejavu-core)";
        bold.Load(sk::Font::kBoldPath, error);
    }
    uint64_t Stamp() const { return (static_cast<uint64_t>(regular.version()) << 32) | bold.version(); }

    // One frame: the plan for these items, checked against the geometry the layer was drawn from.
    sk::UILayerPlan Frame(const std::vector<sk::UIDrawItem>& items, glm::ivec2 screen = kScreen) {
        const sk::UIGeometry& g = builder.Build(items);
        const sk::UILayerPlan plan = cache.Plan(g, screen, Stamp());
        if (plan.redraw) {
            layerSource = g;
            layerScreen = screen;
            layerStamp = Stamp();
        }
        if (plan.layered > 0) {
            EXPECT_LE(plan.layered, g.vertices.size());
            EXPECT_EQ(plan.layered % 3, 0u);
            EXPECT_EQ(screen, layerScreen) << "a layer of another screen size";
            EXPECT_EQ(Stamp(), layerStamp) << "a layer drawn with other glyph atlases";
            EXPECT_GE(sk::UILayerCache::CommonPrefix(g, layerSource), plan.layered)
                << "the layer shows something this frame no longer has";
        }
        return plan;
    }
    static double Covered(const sk::UILayerPlan& p) {
        double a = 0;
        for (const sk::UIRect& r : p.cover) a += static_cast<double>(r.width()) * r.height();
        return a;
    }

    sk::Font regular, bold;
    sk::PictureLibrary pictures{"/nonexistent"};
    sk::UIGeometryBuilder builder{pictures, regular, bold};
    sk::UILayerCache cache;
    sk::UIGeometry layerSource;
    glm::ivec2 layerScreen{0};
    uint64_t layerStamp = 0;
};

TEST_F(UILayerTest, ASteadyScreenIsDrawnOnceAndThenLaidOver) {
    const auto items = Menu();
    EXPECT_EQ(Frame(items).layered, 0u) << "nothing is known to stand still on the first frame";
    const sk::UILayerPlan second = Frame(items);
    EXPECT_TRUE(second.redraw);
    EXPECT_EQ(second.layered, builder.geometry().vertices.size());
    EXPECT_DOUBLE_EQ(Covered(second), static_cast<double>(kScreen.x) * kScreen.y);
    for (int i = 0; i < 3; ++i) {
        const sk::UILayerPlan later = Frame(items);
        EXPECT_FALSE(later.redraw);
        EXPECT_EQ(later.layered, builder.geometry().vertices.size());
    }
}

struct Change {
    const char* name;
    std::function<void(std::vector<sk::UIDrawItem>&)> apply;
    friend void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
};

class UILayerChange : public UILayerTest, public ::testing::WithParamInterface<Change> {};

// Once the layer is up, one thing changes and stays changed: the frame never shows the old one,
// and the screen settles on a layer again.
TEST_P(UILayerChange, IsNeverTakenFromAStaleLayer) {
    auto items = Menu();
    for (int i = 0; i < 3; ++i) Frame(items);
    ASSERT_GT(Frame(items).layered, 0u);
    GetParam().apply(items);
    Frame(items);   // the checks are in Frame
    Frame(items);
    const sk::UILayerPlan settled = Frame(items);
    EXPECT_GT(settled.layered, 0u) << "the panels are steady again";
    EXPECT_FALSE(settled.redraw);
}

const Change kChanges[] = {
    {"labelText", [](auto& items) { items[4].text = "Best 11.02"; }},
    {"buttonText", [](auto& items) { items[3].text = "PLAY!"; }},
    {"buttonMoved", [](auto& items) { items[2].rect.min.x += 4; items[2].rect.max.x += 4; }},
    {"buttonTinted", [](auto& items) { items[2].color = {0.96f, 0.96f, 0.96f, 1.0f}; }},
    {"backPanelFaded", [](auto& items) { items[0].color.a = 0.7f; }},
    {"labelClipped", [](auto& items) { items[4].clipped = true; items[4].clip = {{40, 640}, {200, 700}}; }},
    {"buttonRemoved", [](auto& items) { items.erase(items.begin() + 2); }},
    {"labelAdded", [](auto& items) { items.insert(items.begin() + 3, items[4]); items[3].text = "NEW"; }},
};
INSTANTIATE_TEST_SUITE_P(UILayer, UILayerChange, ::testing::ValuesIn(kChanges), [](auto& i) { return i.param.name; });

TEST_F(UILayerTest, ANewScreenSizeOrNewGlyphsDrawTheLayerAgain) {
    const auto items = Menu();
    for (int i = 0; i < 3; ++i) Frame(items);
    // The same items on a bigger window: the layer is made again at that size.
    const glm::ivec2 big{1920, 1080};
    const sk::UILayerPlan resized = Frame(items, big);
    EXPECT_TRUE(resized.layered == 0 || resized.redraw);
    EXPECT_GT(Frame(items, big).layered, 0u);
    // A label with glyphs new to the atlas changes the atlas under the layer's text.
    auto more = items;
    more[4].text = "Best 12.34 QXZ";
    const sk::UILayerPlan again = Frame(more, big);
    EXPECT_TRUE(again.layered == 0 || again.redraw);
    EXPECT_FALSE(Frame(more, big).redraw);
}

// Something at the back that moves every frame leaves nothing steady in front of it to keep.
TEST_F(UILayerTest, AnAnimatedBackPanelIsDrawnAsUsualEveryFrame) {
    auto items = Menu();
    for (int i = 0; i < 6; ++i) {
        items[0].color.a = 0.5f + 0.05f * static_cast<float>(i);
        EXPECT_EQ(Frame(items).layered, 0u);
    }
}

// A few labels over the 3D scene fill less than their tiles would cover: no layer for them.
TEST_F(UILayerTest, AFewLabelsAreNotWorthALayer) {
    auto items = Menu();
    items.erase(items.begin(), items.begin() + 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Frame(items).layered, 0u);
}

// A steady menu under a ticking label keeps its layer: the first tick takes the label out of it,
// from then on only the label is drawn each frame.
TEST_F(UILayerTest, ATickingLabelInFrontKeepsTheLayerBehindIt) {
    builder.Build(Menu());
    auto items = Menu();
    items[4].text = "Best 0123456789";   // every digit in the atlas before the layer is made
    for (int i = 0; i < 3; ++i) Frame(items);
    for (int i = 0; i < 5; ++i) {
        items[4].text = "Best 12.3" + std::to_string(i);
        const sk::UILayerPlan p = Frame(items);
        EXPECT_GT(p.layered, 0u);
        EXPECT_EQ(p.redraw, i == 0) << "frame " << i;
        EXPECT_LT(p.layered, builder.geometry().vertices.size());
    }
}

}  // namespace
