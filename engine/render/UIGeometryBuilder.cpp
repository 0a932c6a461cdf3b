/*
 * Turns a frame's draw items into triangles, in list order. Build runs BuildOnce, which sends each
 * item to AddImage or AddText; these open or extend a batch through BatchFor and then append
 * vertices with Triangle. Triangle counts its vertices into the last batch, so BatchFor has to
 * come first. PlaceText does the text layout without touching the builder's state, so that others
 * can measure the same lines.
 */
#include "engine/render/UIGeometryBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "engine/render/Font.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Utf8.h"

namespace sk {

namespace {

constexpr float kPi = 3.14159265358979f;

// The rect a picture of that shape takes inside `r` when its aspect is kept (centred).
UIRect Letterbox(const UIRect& r, const Picture* pic) {
    // With no picture shape or no room there is no ratio to keep, and the rect is returned as it
    // is. Otherwise the side that is too long shrinks: a 200x100 picture in a 300x300 rect wants 2
    // and has 1, so the height becomes 300 / 2 = 150, centred.
    if (!pic || pic->empty() || r.width() <= 0.0f || r.height() <= 0.0f) return r;
    const float want = static_cast<float>(pic->width) / static_cast<float>(pic->height);
    const float have = r.width() / r.height();
    glm::vec2 size = r.size();
    if (have > want) size.x = r.height() * want;
    else size.y = r.width() / want;
    const glm::vec2 c = r.center();
    return {c - size * 0.5f, c + size * 0.5f};
}

}  // namespace

const UIGeometry& UIGeometryBuilder::Build(const std::vector<UIDrawItem>& items) {
    // The counts are taken before the pass because glyph lookups during it can restart an atlas.
    // Vertices already written would then hold texture coordinates of glyphs that have moved, so
    // the whole frame is built again.
    const int resets = regular_.resets() + bold_.resets();
    BuildOnce(items);
    // A glyph atlas that filled up and started again moved the glyphs placed before it did.
    if (regular_.resets() + bold_.resets() != resets) BuildOnce(items);
    return geo_;
}

void UIGeometryBuilder::BuildOnce(const std::vector<UIDrawItem>& items) {
    geo_.Clear();
    for (const UIDrawItem& item : items) {
        if (item.color.a <= 0.0f) continue;
        if (item.kind == UIDrawKind::Image) {
            std::shared_ptr<const Picture> pic;
            if (!item.picture.empty()) {
                std::string error;
                pic = pictures_.Get(item.picture.name, &error);
                static std::unordered_set<std::string> reported;
                // The set lives across frames, so a missing picture is reported once per name and
                // not on each frame. The image is still added, as a plain rectangle.
                if (!pic && reported.insert(item.picture.name).second) std::fprintf(stderr, "skarvel: picture: %s\n", error.c_str());
            }
            AddImage(item, pic, item.preserveAspect ? Letterbox(item.rect, pic.get()) : item.rect);
        } else {
            AddText(item.text, item.rect, item.fontSize, item.alignment, item.bold, item.color.vec(), &item);
        }
    }
}

UIBatch& UIGeometryBuilder::BatchFor(UITexture texture, const std::shared_ptr<const Picture>& picture,
                                     const UIDrawItem* clip, bool magnified) {
    const bool clipped = clip && clip->clipped;
    const UIRect rect = clipped ? clip->clip : UIRect{};
    if (!geo_.batches.empty()) {
        // Only the last batch may be extended. Joining an earlier one would draw this item beneath
        // whatever was added in between.
        UIBatch& last = geo_.batches.back();
        if (last.texture == texture && last.picture == picture && last.magnified == magnified &&
            last.clipped == clipped && (!clipped || last.clip == rect))
            return last;
    }
    UIBatch b;
    b.texture = texture;
    b.picture = picture;
    b.clipped = clipped;
    b.clip = rect;
    b.magnified = magnified;
    b.firstVertex = geo_.vertices.size();
    geo_.batches.push_back(std::move(b));
    return geo_.batches.back();
}

void UIGeometryBuilder::Triangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
    geo_.vertices.push_back(a);
    geo_.vertices.push_back(b);
    geo_.vertices.push_back(c);
    geo_.batches.back().vertexCount += 3;
}

void UIGeometryBuilder::AddImage(const UIDrawItem& item, std::shared_ptr<const Picture> picture, const UIRect& rect) {
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    // Returns before BatchFor, so an image with nothing to show leaves no batch and does not split
    // its neighbours. It also keeps the divisions by width and height below from meeting zero.
    if (rect.width() <= 0.0f || rect.height() <= 0.0f || fill <= 0.0f) return;
    const glm::vec4 color = item.color.vec();
    const bool magnified = picture && !picture->empty() && rect.width() >= static_cast<float>(picture->width) &&
                           rect.height() >= static_cast<float>(picture->height);
    BatchFor(UITexture::Picture, picture, &item, magnified);
    geo_.images++;
    // Picture rows run top to bottom; UI space runs bottom to top.
    auto vertex = [&](glm::vec2 p) {
        // Texture coordinates come from the full rect, not the filled part, so a partial fill
        // crops the picture instead of squeezing it.
        return UIVertex{p, {(p.x - rect.min.x) / rect.width(), (rect.max.y - p.y) / rect.height()}, color};
    };
    UIRect r = rect;
    if (fill < 1.0f && item.fillMethod == FillMethod::Horizontal) {
        // Origin 1 fills from the right. With x from 100 to 300 and a fill of 0.25, the left edge
        // moves to 300 - 50 = 250 and u runs from 0.75 to 1.
        if (item.fillOrigin == 1) r.min.x = rect.max.x - rect.width() * fill;
        else r.max.x = rect.min.x + rect.width() * fill;
    } else if (fill < 1.0f && item.fillMethod == FillMethod::Vertical) {
        if (item.fillOrigin == 1) r.min.y = rect.max.y - rect.height() * fill;
        else r.max.y = rect.min.y + rect.height() * fill;
    } else if (fill < 1.0f) {
        // Radial: a fan from the centre swept from the origin side; the sweep also stops at each
        // corner, so the edge between two samples always runs along one side of the rect.
        static const glm::vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        const glm::vec2 start = kStart[std::clamp(item.fillOrigin, 0, 3)];
        const float turn = item.fillClockwise ? -1.0f : 1.0f;   // y up: clockwise is a negative angle
        const float total = fill * 2.0f * kPi;
        // Angles are measured from the start side, so the corners lie at 45, 135, 225 and 315
        // degrees. A fill of 0.5 sweeps 180 degrees and passes two of them, giving the angles 0,
        // 45, 135, 180 and three triangles.
        std::vector<float> angles{0.0f};
        for (int k = 0; k < 4; ++k) {
            const float corner = (0.25f + 0.5f * static_cast<float>(k)) * kPi;
            if (corner < total) angles.push_back(corner);
        }
        angles.push_back(total);
        const glm::vec2 c = rect.center(), half = rect.size() * 0.5f;
        auto edge = [&](float a) {
            const float ca = std::cos(a * turn), sa = std::sin(a * turn);
            const glm::vec2 d{start.x * ca - start.y * sa, start.x * sa + start.y * ca};
            // Dividing by the larger component puts the direction on the border of a unit square,
            // and half stretches that to the rect. That is why the corners stay at 45 degrees even
            // when the rect is not square.
            return c + d / std::max(std::abs(d.x), std::abs(d.y)) * half;
        };
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            const glm::vec2 a = edge(angles[i]), b = edge(angles[i + 1]);
            // A clockwise sweep winds these triangles the opposite way from the plain quad below,
            // so they cannot be drawn with back faces culled.
            Triangle(vertex(c), vertex(a), vertex(b));
        }
        return;
    }
    const UIVertex v0 = vertex(r.min), v1 = vertex({r.max.x, r.min.y}), v2 = vertex(r.max), v3 = vertex({r.min.x, r.max.y});
    Triangle(v0, v1, v2);
    Triangle(v0, v2, v3);
}

TextPlacement UIGeometryBuilder::PlaceText(Font& font, const std::string& text, const UIRect& rect, float size,
                                           TextAnchor align) {
    TextPlacement out;
    // Big titles are rasterised at kMaxRaster pixels and drawn scaled up, so a few huge glyphs
    // never crowd the atlas out.
    const float wanted = std::max(size, static_cast<float>(Font::kMinPixels));
    out.px = std::min(Font::PixelSize(wanted), kMaxRaster);
    // Multiplying by the scale brings metrics, widths and glyphs taken at px back to the wanted
    // size. A 240 pixel title drawn from 120 pixel glyphs has a scale of 2.
    out.scale = wanted > static_cast<float>(kMaxRaster) ? wanted / static_cast<float>(out.px) : 1.0f;
    const float k = out.scale;
    Font::Metrics m = font.MetricsFor(out.px);
    m.ascent *= k;
    m.descent *= k;
    m.lineHeight *= k;
    // There is at least one line even for an empty text, which keeps lines.size() - 1 below from
    // wrapping round.
    out.lines.emplace_back();
    for (uint32_t cp : DecodeUtf8(text)) {
        if (cp == '\n') out.lines.emplace_back();
        else if (cp != '\r') out.lines.back().codepoints.push_back(cp);
    }
    // The anchors count row by row from the top left: 4 gives column 1 and row 1, the middle of
    // the rect.
    const int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    // The descent is negative. With ascent 16, descent -4 and line height 24, three lines take 48
    // + 20 = 68; centred on y = 100 they run from 134 down to 66, with baselines at 118, 94 and
    // 70.
    const float block = m.lineHeight * static_cast<float>(out.lines.size() - 1) + (m.ascent - m.descent);
    float top = rect.max.y;
    if (row == 1) top = rect.center().y + block * 0.5f;
    else if (row == 2) top = rect.min.y + block;
    out.top = top;
    out.bottom = top - block;
    for (size_t li = 0; li < out.lines.size(); ++li) {
        TextPlacement::Line& line = out.lines[li];
        line.width = font.Measure(line.codepoints, out.px) * k;
        float x = rect.min.x;
        if (col == 1) x = rect.center().x - line.width * 0.5f;
        else if (col == 2) x = rect.max.x - line.width;
        line.x = std::round(x);   // whole pixels keep small text crisp
        line.baseline = std::round(top - m.ascent - m.lineHeight * static_cast<float>(li));
    }
    return out;
}

void UIGeometryBuilder::AddText(const std::string& text, const UIRect& rect, float size, TextAnchor align, bool bold,
                                const glm::vec4& color, const UIDrawItem* clip) {
    // Falls back to the regular font when the bold one is not loaded. The batch's texture below
    // follows the font actually chosen, not the flag, so glyph coordinates and atlas agree.
    Font& font = bold && bold_.loaded() ? bold_ : regular_;
    if (!font.loaded() || color.a <= 0.0f || text.empty()) return;
    const TextPlacement placed = PlaceText(font, text, rect, size, align);
    const float k = placed.scale;
    const int px = placed.px;
    BatchFor(&font == &bold_ ? UITexture::BoldFont : UITexture::RegularFont, nullptr, clip);
    geo_.texts++;
    for (const TextPlacement::Line& placedLine : placed.lines) {
        const auto& line = placedLine.codepoints;
        float x = placedLine.x;
        const float baseline = placedLine.baseline;
        for (size_t i = 0; i < line.size(); ++i) {
            const Font::Glyph& g = font.GetGlyph(line[i], px);
            // A glyph without a picture, such as a space, adds no triangles but still moves x on
            // below.
            if (g.size.x > 0.0f) {
                const glm::vec2 gs = g.size * k;
                const float gx = x + g.offset.x * k, gy = baseline - g.offset.y * k;   // the glyph's top edge
                // Glyph rows run downwards in the atlas while y runs up here, so the lower corners
                // take uv1.y and the upper ones uv0.y.
                const UIVertex a{{gx, gy - gs.y}, {g.uv0.x, g.uv1.y}, color};
                const UIVertex b{{gx + gs.x, gy - gs.y}, {g.uv1.x, g.uv1.y}, color};
                const UIVertex c{{gx + gs.x, gy}, {g.uv1.x, g.uv0.y}, color};
                const UIVertex d{{gx, gy}, {g.uv0.x, g.uv0.y}, color};
                Triangle(a, b, c);
                Triangle(a, c, d);
                geo_.glyphs++;
            }
            x += g.advance * k;
            if (i + 1 < line.size()) x += font.Kerning(line[i], line[i + 1], px) * k;
        }
    }
}

}  // namespace sk
