/*
 * Decides for each frame whether the UI is worth keeping as a drawn layer, and which parts of that
 * layer to draw again. Plan compares the new geometry with the last frame's through Damage, and
 * weighs overdraw against covered area through Fill, Cover and Worth. It then reuses the layer,
 * patches it, starts a new one or goes without. It remembers the geometry it was given, so it
 * should be called once per frame, in order.
 */
#include "engine/render/UILayerCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sk {

namespace {

// A layer pays for itself when its triangles fill this many times the pixels it covers and at
// least this share of the screen (a few labels are cheaper drawn than laid over).
constexpr double kWorth = 1.5;
constexpr double kMinShare = 0.25;
// Damage over this share of the screen is not patched: the layer is dropped instead.
constexpr double kMaxDamageShare = 0.5;

// Vertex ranges are left out on purpose: batches with different triangle counts still match, and
// Damage finds the difference.
bool SameWay(const UIBatch& a, const UIBatch& b) {
    return a.texture == b.texture && a.picture == b.picture && a.magnified == b.magnified && a.clipped == b.clipped &&
           (!a.clipped || a.clip == b.clip);
}

UIRect Screen(glm::ivec2 size) { return {{0.0f, 0.0f}, glm::vec2(size)}; }

// The part of the screen a batch's triangles can reach.
UIRect Reach(const UIBatch& b, glm::ivec2 size) { return b.clipped ? Screen(size).Intersect(b.clip) : Screen(size); }

bool Empty(const UIRect& r) { return r.width() <= 0.0f || r.height() <= 0.0f; }

UIRect Box(const UIVertex* t, size_t n) {
    // Starts inside out, so zero vertices give a rect that Empty recognises and Union ignores.
    UIRect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (size_t i = 0; i < n; ++i) {
        r.min = glm::min(r.min, t[i].position);
        r.max = glm::max(r.max, t[i].position);
    }
    return r;
}

UIRect Union(const UIRect& a, const UIRect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// Out to whole pixels, with one more all round for filtering.
UIRect Pixels(const UIRect& r, glm::ivec2 size) {
    // An x range of 10.3 to 20.6 becomes 9 to 22, then is cut to the screen.
    return Screen(size).Intersect({glm::floor(r.min) - 1.0f, glm::ceil(r.max) + 1.0f});
}

double Area(const std::vector<UIRect>& rects) {
    double a = 0.0;
    for (const UIRect& r : rects) a += static_cast<double>(r.width()) * r.height();
    return a;
}

template <typename F>
void ForEachTriangle(const UIGeometry& g, F&& f) {
    for (const UIBatch& b : g.batches)
        for (size_t v = b.firstVertex; v + 3 <= b.firstVertex + b.vertexCount; v += 3) f(b, &g.vertices[v]);
}

}  // namespace

// No value means the frames cannot be matched batch by batch; an empty list means they look the
// same. Plan treats the two very differently.
std::optional<std::vector<UIRect>> UILayerCache::Damage(const UIGeometry& now, const UIGeometry& before, glm::ivec2 size) {
    if (now.batches.size() != before.batches.size()) return std::nullopt;
    std::vector<UIRect> rects;
    for (size_t i = 0; i < now.batches.size(); ++i) {
        const UIBatch &x = now.batches[i], &y = before.batches[i];
        if (!SameWay(x, y)) return std::nullopt;
        const UIVertex* a = now.vertices.data() + x.firstVertex;
        const UIVertex* b = before.vertices.data() + y.firstVertex;
        // The triangles that differ lie between the same ones at the front and at the back.
        const size_t na = x.vertexCount / 3, nb = y.vertexCount / 3;
        // Compares raw bytes, so position, texture coordinates and colour must all be equal to the
        // bit.
        auto same = [&](size_t i, size_t j) { return std::memcmp(a + 3 * i, b + 3 * j, 3 * sizeof(UIVertex)) == 0; };
        size_t front = 0;
        while (front < na && front < nb && same(front, front)) ++front;
        if (front == na && na == nb) continue;
        // Stops short of the triangles already matched at the front, so none is counted twice. For
        // A X C against A B C, front and back are both 1, leaving X and B.
        size_t back = 0;
        while (back < na - front && back < nb - front && same(na - 1 - back, nb - 1 - back)) ++back;
        // The old triangles count as well as the new, since the place something moved away from
        // must be redrawn too.
        const UIRect changed = Union(Box(a + 3 * front, 3 * (na - front - back)), Box(b + 3 * front, 3 * (nb - front - back)));
        const UIRect r = Pixels(changed.Intersect(Reach(x, size)), size);
        if (!Empty(r)) rects.push_back(r);
    }
    // Too many rects are merged into one that holds them all, which may take in unchanged pixels
    // but misses none.
    if (rects.size() > kMaxRects) {
        UIRect all = rects[0];
        for (const UIRect& r : rects) all = Union(all, r);
        rects = {all};
    }
    return rects;
}

// Estimates the pixels written when the UI is drawn directly. Triangles lying over each other are
// each counted in full, and that overdraw is what a layer saves.
double UILayerCache::Fill(const UIGeometry& g, glm::ivec2 size) {
    double fill = 0.0;
    ForEachTriangle(g, [&](const UIBatch& b, const UIVertex* t) {
        const glm::vec2 e1 = t[1].position - t[0].position, e2 = t[2].position - t[0].position;
        const double area = std::abs(static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x) * 0.5;
        // Clipped or off screen: the share of its box that can be seen.
        const UIRect box = Box(t, 3);
        const UIRect seen = box.Intersect(Reach(b, size));
        const double boxArea = static_cast<double>(box.width()) * box.height();
        if (Empty(seen) || boxArea <= 0.0) return;
        // A triangle of area 50 in a 10x10 box of which 5x10 can be seen counts as 25.
        fill += area * std::min(1.0, static_cast<double>(seen.width()) * seen.height() / boxArea);
    });
    return fill;
}

std::vector<UIRect> UILayerCache::Cover(const UIGeometry& g, glm::ivec2 size) {
    const int cols = (size.x + kTile - 1) / kTile, rows = (size.y + kTile - 1) / kTile;
    std::vector<uint8_t> hit(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    ForEachTriangle(g, [&](const UIBatch& b, const UIVertex* t) {
        const UIRect seen = Box(t, 3).Intersect(Reach(b, size));
        if (Empty(seen)) return;
        const int x0 = static_cast<int>(seen.min.x) / kTile, y0 = static_cast<int>(seen.min.y) / kTile;
        // A right edge on the screen's border can give an index one past the last column, hence
        // the limit.
        const int x1 = std::min(cols - 1, static_cast<int>(std::ceil(seen.max.x)) / kTile);
        const int y1 = std::min(rows - 1, static_cast<int>(std::ceil(seen.max.y)) / kTile);
        for (int y = y0; y <= y1; ++y) std::fill_n(hit.begin() + y * cols + x0, x1 - x0 + 1, uint8_t{1});
    });
    std::vector<UIRect> out;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols;) {
            if (!hit[static_cast<size_t>(y * cols + x)]) {
                ++x;
                continue;
            }
            // Neighbouring hit tiles in a row join into one rect: tiles 2, 3 and 5 give two. The
            // rects never overlap, so Area of a cover is exact.
            int run = x;
            while (run < cols && hit[static_cast<size_t>(y * cols + run)]) ++run;
            out.push_back({{static_cast<float>(x * kTile), static_cast<float>(y * kTile)},
                           {static_cast<float>(std::min(run * kTile, size.x)), static_cast<float>(std::min((y + 1) * kTile, size.y))}});
            x = run;
        }
    }
    return out;
}

bool UILayerCache::Worth(const UIGeometry& g, glm::ivec2 size, std::vector<UIRect>& cover) const {
    const double fill = Fill(g, size);
    // This test needs no cover, so small UIs stop here. On a 1000x800 screen the fill must reach
    // 200,000 pixels, and a cover of 150,000 then asks for 225,000.
    if (fill < static_cast<double>(size.x) * size.y * kMinShare) return false;
    cover = Cover(g, size);
    return fill >= Area(cover) * kWorth;
}

const UILayerPlan& UILayerCache::Plan(const UIGeometry& g, glm::ivec2 size, uint64_t atlasStamp) {
    // Saved before the plan is reset, because an unchanged frame goes on using the cover worked
    // out earlier.
    std::vector<UIRect> cover = std::move(plan_.cover);
    plan_ = {};
    if (size.x <= 0 || size.y <= 0) {
        valid_ = false;
        return plan_;
    }
    // A layer drawn at another size or from an older glyph atlas cannot be reused, even if the
    // triangles are the same.
    if (size != size_ || atlasStamp != stamp_) valid_ = false;
    const std::optional<std::vector<UIRect>> damage = Damage(g, previous_, size);
    const double screen = static_cast<double>(size.x) * size.y;
    if (valid_ && damage && damage->empty()) {
        plan_.layered = true;
        plan_.cover = std::move(cover);
    } else if (valid_ && damage && Area(*damage) <= screen * kMaxDamageShare && Worth(g, size, plan_.cover)) {
        // The cover was worked out afresh by Worth, since changed triangles may reach other tiles.
        // On a 1000x800 screen up to 400,000 pixels of damage are patched.
        plan_.layered = plan_.redraw = true;
        plan_.damage = *damage;
    } else if (damage && damage->empty() && Worth(g, size, plan_.cover)) {
        // Steady for two frames: a new layer, drawn whole.
        valid_ = true;
        size_ = size;
        stamp_ = atlasStamp;
        plan_.layered = plan_.redraw = true;
        plan_.damage = {Screen(size)};
    } else {
        valid_ = false;
        plan_.cover.clear();
    }
    // Kept even when there is no layer: the next frame needs it to tell whether the UI has held
    // still.
    previous_ = g;
    return plan_;
}

}  // namespace sk
