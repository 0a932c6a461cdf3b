#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/UIGeometryBuilder.h"
#include "engine/render/Utf8.h"

namespace {

class UIGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!regular.Load(sk::Font::kRegularPath, error)) GTEST_SKIP() << error << " (install fonts-dejavu-core)";
        bold.Load(sk::Font::kBoldPath, error);
    }
    static sk::UIDrawItem TextItem(const std::string& text, sk::TextAnchor a, float size = 20.0f) {
        sk::UIDrawItem it;
        it.kind = sk::UIDrawKind::Text;
        it.rect = {{100, 100}, {500, 300}};
        it.text = text;
        it.fontSize = size;
        it.alignment = a;
        it.color = sk::Color::White();
        return it;
    }
    // The box around every vertex of the geometry.
    sk::UIRect Bounds() const {
        sk::UIRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (auto& v : builder.geometry().vertices) {
            r.min = glm::min(r.min, v.position);
            r.max = glm::max(r.max, v.position);
        }
        return r;
    }
    float Area() const {
        float a = 0;
        const auto& v = builder.geometry().vertices;
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            const glm::vec2 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
            a += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
        }
        return a;
    }

    sk::Font regular, bold;
    sk::PictureLibrary pictures{"/nonexistent"};
    sk::UIGeometryBuilder builder{pictures, regular, bold};
};

TEST_F(UIGeometryTest, TextDrawsOneQuadPerVisibleGlyphOfItsUtf8) {
    builder.Build({TextItem("Été à 5 €", sk::TextAnchor::UpperLeft)});
    const auto& g = builder.geometry();
    EXPECT_EQ(g.texts, 1);
    EXPECT_EQ(g.glyphs, 6);   // spaces draw nothing
    EXPECT_EQ(g.vertices.size(), 6u * 6u);
    ASSERT_EQ(g.batches.size(), 1u);
    EXPECT_EQ(g.batches[0].texture, sk::UITexture::RegularFont);
    // Bad bytes still draw (as replacement boxes) and never read past the end.
    builder.Build({TextItem(std::string("ok\xC3", 3), sk::TextAnchor::UpperLeft)});
    EXPECT_EQ(builder.geometry().glyphs, 3);
}

struct AlignCase {
    const char* name;
    sk::TextAnchor anchor;
    int col, row;   // 0 left/top .. 2 right/bottom
};

class TextAlignment : public UIGeometryTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesTheTextInItsRect) {
    builder.Build({TextItem("Skarvel", GetParam().anchor, 32.0f)});
    const sk::UIRect b = Bounds();
    const sk::UIRect rect{{100, 100}, {500, 300}};
    EXPECT_GE(b.min.x, rect.min.x - 1);
    EXPECT_LE(b.max.x, rect.max.x + 1);
    EXPECT_GE(b.min.y, rect.min.y - 1);
    EXPECT_LE(b.max.y, rect.max.y + 1);
    const float cx[3] = {b.min.x - rect.min.x, b.center().x - rect.center().x, rect.max.x - b.max.x};
    const float cy[3] = {rect.max.y - b.max.y, b.center().y - rect.center().y, b.min.y - rect.min.y};
    EXPECT_NEAR(cx[GetParam().col], 0.0f, 6.0f);
    EXPECT_NEAR(cy[GetParam().row], 0.0f, 12.0f);
}

const AlignCase kAlign[] = {
    {"upperLeft", sk::TextAnchor::UpperLeft, 0, 0},     {"upperCenter", sk::TextAnchor::UpperCenter, 1, 0},
    {"middleCenter", sk::TextAnchor::MiddleCenter, 1, 1}, {"middleRight", sk::TextAnchor::MiddleRight, 2, 1},
    {"lowerLeft", sk::TextAnchor::LowerLeft, 0, 2},     {"lowerRight", sk::TextAnchor::LowerRight, 2, 2},
};
INSTANTIATE_TEST_SUITE_P(UIGeometry, TextAlignment, ::testing::ValuesIn(kAlign), [](auto& i) { return i.param.name; });

// A huge title keeps its size on screen but takes no more atlas than a big one.
TEST_F(UIGeometryTest, HugeTextIsScaledUpFromBigGlyphs) {
    builder.Build({TextItem("W", sk::TextAnchor::UpperLeft, 120)});
    const float big = Bounds().width();
    const uint32_t version = regular.version();
    builder.Build({TextItem("W", sk::TextAnchor::UpperLeft, 360)});
    EXPECT_NEAR(Bounds().width(), big * 3.0f, 3.0f);
    EXPECT_EQ(regular.version(), version);   // the same glyph, nothing new in the atlas
}

TEST_F(UIGeometryTest, BiggerSizesAndMoreLinesTakeMoreRoom) {
    builder.Build({TextItem("Menu", sk::TextAnchor::UpperLeft, 14)});
    const sk::UIRect small = Bounds();
    builder.Build({TextItem("Menu", sk::TextAnchor::UpperLeft, 42)});
    const sk::UIRect big = Bounds();
    EXPECT_GT(big.width(), small.width() * 2.5f);
    builder.Build({TextItem("Menu\nMenu", sk::TextAnchor::UpperLeft, 14)});
    EXPECT_GT(Bounds().height(), small.height() * 1.8f);
    EXPECT_NEAR(Bounds().width(), small.width(), 1.0f);
}

struct FillCase {
    const char* name;
    sk::FillMethod method;
    float amount;
    int origin;
    bool clockwise;
};

class ImageFill : public UIGeometryTest, public ::testing::WithParamInterface<FillCase> {};

// The drawn area is the fill amount of the rect, whatever the method, origin and direction (the
// lose panel's gauge and the shield ring rely on it). A radial fill sweeps an angle, like a clock
// hand, so its area matches the amount at each eighth of a turn.
TEST_P(ImageFill, CoversItsShareOfTheRect) {
    sk::UIDrawItem it;
    it.rect = {{0, 0}, {200, 100}};
    it.color = {1, 0, 0, 1};
    it.fillMethod = GetParam().method;
    it.fillAmount = GetParam().amount;
    it.fillOrigin = GetParam().origin;
    it.fillClockwise = GetParam().clockwise;
    builder.Build({it});
    EXPECT_NEAR(Area(), 20000.0f * std::clamp(GetParam().amount, 0.0f, 1.0f), 1.0f);
    for (auto& v : builder.geometry().vertices) {
        EXPECT_GE(v.uv.x, -1e-4f);
        EXPECT_LE(v.uv.x, 1.0001f);
    }
}

const FillCase kFills[] = {
    {"full", sk::FillMethod::Radial360, 1.0f, 0, true},
    {"horizontalHalf", sk::FillMethod::Horizontal, 0.5f, 0, true},
    {"horizontalFromRight", sk::FillMethod::Horizontal, 0.25f, 1, true},
    {"verticalThird", sk::FillMethod::Vertical, 0.3f, 1, true},
    {"radialQuarterBottom", sk::FillMethod::Radial360, 0.25f, 0, true},
    {"radialEighthRight", sk::FillMethod::Radial360, 0.125f, 1, false},
    {"radialMostTop", sk::FillMethod::Radial360, 0.875f, 2, true},
    {"empty", sk::FillMethod::Radial360, 0.0f, 0, true},
    {"overFull", sk::FillMethod::Horizontal, 3.0f, 0, true},
};
INSTANTIATE_TEST_SUITE_P(UIGeometry, ImageFill, ::testing::ValuesIn(kFills), [](auto& i) { return i.param.name; });

// A radial fill grows from its origin in its direction: a clockwise quarter from the bottom lies
// in the bottom-left quarter of the rect (y up), an anticlockwise one in the bottom-right.
TEST_F(UIGeometryTest, RadialFillTurnsTheWayItIsTold) {
    sk::UIDrawItem it;
    it.rect = {{0, 0}, {100, 100}};
    it.fillMethod = sk::FillMethod::Radial360;
    it.fillAmount = 0.25f;
    it.fillOrigin = 0;
    it.fillClockwise = true;
    builder.Build({it});
    EXPECT_NEAR(Bounds().max.x, 50.0f, 0.01f);
    EXPECT_NEAR(Bounds().max.y, 50.0f, 0.01f);
    it.fillClockwise = false;
    builder.Build({it});
    EXPECT_NEAR(Bounds().min.x, 50.0f, 0.01f);
}

// Batches follow textures and clip rects, in draw order.
TEST_F(UIGeometryTest, BatchesKeepDrawOrderAndClips) {
    sk::UIDrawItem a;
    a.rect = {{0, 0}, {10, 10}};
    sk::UIDrawItem b = a;
    b.clipped = true;
    b.clip = {{0, 0}, {5, 5}};
    sk::UIDrawItem t = TextItem("x", sk::TextAnchor::MiddleCenter);
    builder.Build({a, a, b, t, a});
    const auto& g = builder.geometry();
    ASSERT_EQ(g.batches.size(), 4u);
    EXPECT_EQ(g.batches[0].vertexCount, 12u);
    EXPECT_TRUE(g.batches[1].clipped);
    EXPECT_EQ(g.batches[2].texture, sk::UITexture::RegularFont);
    EXPECT_EQ(g.batches[3].texture, sk::UITexture::Picture);
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::vector<uint32_t> expected;
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, DecodesOrReplaces) { EXPECT_EQ(sk::DecodeUtf8(GetParam().bytes), GetParam().expected); }

const Utf8Case kUtf8[] = {
    {"ascii", "Go!", {'G', 'o', '!'}},
    {"accents", "\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
    {"euroAndEmoji", "\xE2\x82\xAC\xF0\x9F\x8F\x86", {0x20AC, 0x1F3C6}},
    {"cutOff", "a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},
    {"overlong", "\xC0\xAF", {0xFFFD, 0xFFFD}},
    {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"strayLatin1", "caf\xE9!", {'c', 'a', 'f', 0xFFFD, '!'}},
};
INSTANTIATE_TEST_SUITE_P(UIGeometry, Utf8, ::testing::ValuesIn(kUtf8), [](auto& i) { return i.param.name; });

// A full glyph atlas starts again, and the list is rebuilt so no glyph points at a cleared place.
TEST_F(UIGeometryTest, AFullAtlasStartsAgainWithoutStaleGlyphs) {
    std::string printable;
    for (char c = 0x21; c < 0x7F; ++c) printable += c;
    builder.Build({TextItem(printable, sk::TextAnchor::UpperLeft, 100)});   // much of the atlas
    const int before = regular.resets();
    ASSERT_EQ(before, 0);
    // Smaller sizes, each fitting alone, until one no longer fits beside what is there.
    for (int px = 99; px > 60 && regular.resets() == before; --px)
        builder.Build({TextItem(printable, sk::TextAnchor::UpperLeft, static_cast<float>(px))});
    EXPECT_EQ(regular.resets(), before + 1);
    const auto& v = builder.geometry().vertices;
    ASSERT_EQ(v.size(), 94u * 6u);
    const auto& atlas = regular.atlas();
    for (size_t q = 0; q < v.size(); q += 6) {
        const int x0 = static_cast<int>(v[q].uv.x * sk::Font::kAtlasSize), x1 = static_cast<int>(v[q + 1].uv.x * sk::Font::kAtlasSize);
        const int y0 = static_cast<int>(v[q + 2].uv.y * sk::Font::kAtlasSize), y1 = static_cast<int>(v[q].uv.y * sk::Font::kAtlasSize);
        int coverage = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) coverage += atlas[static_cast<size_t>(y) * sk::Font::kAtlasSize + static_cast<size_t>(x)];
        EXPECT_GT(coverage, 0) << "glyph " << q / 6;
    }
}

}  // namespace
