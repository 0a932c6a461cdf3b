// The UI's layer: a steady screen is drawn once and then laid over; whatever changes (a label, a
// widget moved or tinted, a clip, the screen, the glyph atlas) is drawn again where it changed,
// or the layer is dropped, and never shows from a stale layer.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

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

bool Inside(const sk::UIRect& box, const std::vector<sk::UIRect>& rects) {
    for (const sk::UIRect& r : rects)
        if (box.min.x >= r.min.x && box.min.y >= r.min.y && box.max.x <= r.max.x && box.max.y <= r.max.y) return true;
    return false;
}

class UILayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!regular.Load(sk::Font::kRegularPath, error)) GTEST_SKIP() << error << " (install fonts-dejavu-core)";
        bold.Load(sk::Font::kBoldPath, error);
    }
    uint64_t Stamp() const { return (static_cast<uint64_t>(regular.resets()) << 32) | static_cast<uint32_t>(bold.resets()); }

    // One frame: the plan for these items, checked against what the layer shows (kept here from
    // the plans, independently of the cache's own bookkeeping).
    sk::UILayerPlan Frame(const std::vector<sk::UIDrawItem>& items, glm::ivec2 screen = kScreen) {
        const sk::UIGeometry& g = builder.Build(items);
        const sk::UILayerPlan plan = cache.Plan(g, screen, Stamp());
        if (!plan.layered) {
            shown.reset();
            return plan;
        }
        const bool whole = plan.damage.size() == 1 && plan.damage[0] == sk::UIRect{{0, 0}, glm::vec2(screen)};
        if (!whole) {
            EXPECT_TRUE(shown.has_value()) << "a layer laid over before it was ever drawn";
            if (!shown) return plan;
            EXPECT_EQ(screen, shownScreen) << "a layer of another screen size";
            EXPECT_EQ(Stamp(), shownStamp) << "a layer drawn with other glyph atlases";
            EXPECT_EQ(g.batches.size(), shown->batches.size()) << "the layer has other batches";
            for (size_t i = 0; i < g.batches.size() && i < shown->batches.size(); ++i) {
                const sk::UIBatch &now = g.batches[i], &then = shown->batches[i];
                EXPECT_EQ(now.picture, then.picture);
                EXPECT_EQ(now.texture, then.texture);
                const bool same = now.vertexCount == then.vertexCount &&
                                  std::memcmp(&g.vertices[now.firstVertex], &shown->vertices[then.firstVertex],
                                              now.vertexCount * sizeof(sk::UIVertex)) == 0;
                if (same) continue;
                EXPECT_TRUE(plan.redraw) << "batch " << i << " changed but the layer is laid over as it was";
                // Every triangle that changed, old or new, is drawn again.
                auto check = [&](const sk::UIGeometry& geo, const sk::UIBatch& b, const sk::UIGeometry& other,
                                 const sk::UIBatch& o) {
                    for (size_t v = 0; v + 3 <= b.vertexCount; v += 3) {
                        const sk::UIVertex* t = &geo.vertices[b.firstVertex + v];
                        bool kept = false;
                        for (size_t w = 0; w + 3 <= o.vertexCount && !kept; w += 3)
                            kept = std::memcmp(t, &other.vertices[o.firstVertex + w], 3 * sizeof(sk::UIVertex)) == 0;
                        if (kept) continue;
                        sk::UIRect box{glm::min(glm::min(t[0].position, t[1].position), t[2].position),
                                       glm::max(glm::max(t[0].position, t[1].position), t[2].position)};
                        box = box.Intersect({{0, 0}, glm::vec2(screen)});
                        EXPECT_TRUE(Inside(box, plan.damage)) << "a changed triangle of batch " << i << " is not redrawn";
                    }
                };
                check(g, now, *shown, then);
                check(*shown, then, g, now);
            }
        }
        if (plan.redraw) {
            shown = g;
            shownScreen = screen;
            shownStamp = Stamp();
        }
        return plan;
    }
    static double Area(const std::vector<sk::UIRect>& rects) {
        double a = 0;
        for (const sk::UIRect& r : rects) a += static_cast<double>(r.width()) * r.height();
        return a;
    }

    sk::Font regular, bold;
    sk::PictureLibrary pictures{"/nonexistent"};
    sk::UIGeometryBuilder builder{pictures, regular, bold};
    sk::UILayerCache cache;
    std::optional<sk::UIGeometry> shown;   // what the layer holds
    glm::ivec2 shownScreen{0};
    uint64_t shownStamp = 0;
};

TEST_F(UILayerTest, ASteadyScreenIsDrawnOnceAndThenLaidOver) {
    const auto items = Menu();
    EXPECT_FALSE(Frame(items).layered) << "nothing is known to stand still on the first frame";
    const sk::UILayerPlan second = Frame(items);
    EXPECT_TRUE(second.layered && second.redraw);
    EXPECT_DOUBLE_EQ(Area(second.cover), static_cast<double>(kScreen.x) * kScreen.y);
    for (int i = 0; i < 3; ++i) {
        const sk::UILayerPlan later = Frame(items);
        EXPECT_TRUE(later.layered);
        EXPECT_FALSE(later.redraw);
    }
}

struct Change {
    const char* name;
    std::function<void(std::vector<sk::UIDrawItem>&)> apply;
    bool patched;   // drawn again where it changed (else the layer is dropped for a frame)
    friend void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
};

class UILayerChange : public UILayerTest, public ::testing::WithParamInterface<Change> {};

// Once the layer is up, one thing changes and stays changed: the frame never shows the old one,
// a small change is patched into the layer, and the screen settles on the layer again.
TEST_P(UILayerChange, IsRedrawnWhereItChangedOrDropped) {
    builder.Build({Menu()[4]});
    auto items = Menu();
    items[4].text = "Best 0123456789";   // the glyphs the changes use are in the atlas already
    builder.Build(items);
    items = Menu();
    for (int i = 0; i < 3; ++i) Frame(items);
    ASSERT_TRUE(Frame(items).layered);
    GetParam().apply(items);
    const sk::UILayerPlan changed = Frame(items);   // the checks are in Frame
    if (GetParam().patched) {
        EXPECT_TRUE(changed.layered && changed.redraw);
        EXPECT_LT(Area(changed.damage), 0.1 * kScreen.x * kScreen.y) << "only around what changed";
    } else {
        EXPECT_FALSE(changed.layered);
    }
    Frame(items);
    const sk::UILayerPlan settled = Frame(items);
    EXPECT_TRUE(settled.layered) << "steady again";
    EXPECT_FALSE(settled.redraw);
}

const Change kChanges[] = {
    {"labelText", [](auto& items) { items[4].text = "Best 11.02"; }, true},
    {"buttonText", [](auto& items) { items[3].text = "PLAY 2"; }, true},
    {"buttonMoved", [](auto& items) { items[2].rect.min.x += 4; items[2].rect.max.x += 4; }, true},
    {"buttonTinted", [](auto& items) { items[2].color = {0.96f, 0.96f, 0.96f, 1.0f}; }, true},
    {"labelClipped", [](auto& items) { items[4].clipped = true; items[4].clip = {{40, 640}, {200, 700}}; }, false},
    {"buttonRemoved", [](auto& items) { items.erase(items.begin() + 2); }, true},
    {"labelAdded", [](auto& items) { items.push_back(items[4]); items.back().rect.min.y -= 100; items.back().rect.max.y -= 100; }, true},
    {"backPanelFaded", [](auto& items) { items[0].color.a = 0.7f; }, false},
};
INSTANTIATE_TEST_SUITE_P(UILayer, UILayerChange, ::testing::ValuesIn(kChanges), [](auto& i) { return i.param.name; });

TEST_F(UILayerTest, ANewScreenSizeOrARestartedAtlasDrawTheWholeLayerAgain) {
    const auto items = Menu();
    for (int i = 0; i < 3; ++i) Frame(items);
    const glm::ivec2 big{1920, 1080};
    const std::vector<sk::UIRect> whole{{{0, 0}, glm::vec2(big)}};
    const sk::UILayerPlan resized = Frame(items, big);
    EXPECT_TRUE(!resized.layered || resized.damage == whole);
    EXPECT_TRUE(Frame(items, big).layered);
    // Glyphs new to the atlas go into its free room: the label is patched like any change.
    auto more = items;
    more[4].text = "Best 12.34 QXZ";
    const sk::UILayerPlan added = Frame(more, big);
    EXPECT_TRUE(added.layered && added.redraw);
    EXPECT_LT(Area(added.damage), 0.1 * big.x * big.y);
    // Text elsewhere fills the atlas up and it starts again: the glyphs under the layer moved.
    const int resets = regular.resets();
    sk::UIDrawItem filler = more[4];
    for (int px = 60; regular.resets() == resets && px < 400; px += 3) {
        filler.fontSize = static_cast<float>(px);
        filler.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        sk::UIGeometryBuilder other{pictures, regular, bold};
        other.Build({filler});
    }
    ASSERT_NE(regular.resets(), resets);
    const sk::UILayerPlan restarted = Frame(more, big);
    EXPECT_TRUE(!restarted.layered || restarted.damage == whole);
    Frame(more, big);
    EXPECT_FALSE(Frame(more, big).redraw);
}

// A full-screen panel fading every frame is too much to patch: the UI is drawn as usual.
TEST_F(UILayerTest, AFadingBackPanelIsDrawnAsUsualEveryFrame) {
    auto items = Menu();
    for (int i = 0; i < 6; ++i) {
        items[0].color.a = 0.5f + 0.05f * static_cast<float>(i);
        EXPECT_FALSE(Frame(items).layered) << "frame " << i;
    }
}

// A few labels over the 3D scene fill less than their tiles would cover: no layer for them.
TEST_F(UILayerTest, AFewLabelsAreNotWorthALayer) {
    auto items = Menu();
    items.erase(items.begin(), items.begin() + 3);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Frame(items).layered);
}

// A steady menu under a ticking clock keeps its layer: each tick redraws the clock's corner only.
TEST_F(UILayerTest, ATickingClockPatchesItsCornerOnly) {
    auto items = Menu();
    items[4].text = "00:0123456789";   // every digit in the atlas before the layer is made
    builder.Build(items);
    items = Menu();
    for (int i = 0; i < 3; ++i) Frame(items);
    for (int i = 0; i < 5; ++i) {
        items[4].text = "00:1" + std::to_string(9 - i);
        const sk::UILayerPlan p = Frame(items);
        EXPECT_TRUE(p.layered && p.redraw) << "frame " << i;
        ASSERT_EQ(p.damage.size(), 1u);
        EXPECT_TRUE(Inside(p.damage[0], {{{38, 638}, {402, 702}}})) << "within the clock's rect";
    }
}

}  // namespace
