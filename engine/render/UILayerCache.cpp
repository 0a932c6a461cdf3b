#include "engine/render/UILayerCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sk {

namespace {

// A layer pays for itself when what it stands for fills this many times the pixels it covers and
// at least this share of the screen (a few labels are cheaper drawn than laid over).
constexpr double kWorth = 1.5;
constexpr double kMinShare = 0.25;
// A layer grows to take in what settled behind it once that much of a screen more is steady.
constexpr double kGrowShare = 0.5;

bool SameWay(const UIBatch& a, const UIBatch& b) {
    return a.texture == b.texture && a.picture == b.picture && a.magnified == b.magnified && a.clipped == b.clipped &&
           (!a.clipped || a.clip == b.clip) && a.firstVertex == b.firstVertex;
}

// The part of the screen a batch's triangles can reach.
UIRect Reach(const UIBatch& b, glm::ivec2 size) {
    const UIRect screen{{0.0f, 0.0f}, glm::vec2(size)};
    return b.clipped ? screen.Intersect(b.clip) : screen;
}

template <typename F>
void ForEachTriangle(const UIGeometry& g, size_t end, F&& f) {
    for (const UIBatch& b : g.batches) {
        const size_t last = std::min(b.firstVertex + b.vertexCount, end);
        for (size_t v = b.firstVertex; v + 3 <= last; v += 3) f(b, &g.vertices[v]);
        if (b.firstVertex + b.vertexCount >= end) break;
    }
}

}  // namespace

size_t UILayerCache::CommonPrefix(const UIGeometry& a, const UIGeometry& b) {
    size_t common = 0;
    const size_t batches = std::min(a.batches.size(), b.batches.size());
    for (size_t i = 0; i < batches; ++i) {
        const UIBatch &x = a.batches[i], &y = b.batches[i];
        if (!SameWay(x, y)) return common;
        const size_t n = std::min(x.vertexCount, y.vertexCount);
        for (size_t v = 0; v + 3 <= n; v += 3) {
            if (std::memcmp(&a.vertices[x.firstVertex + v], &b.vertices[y.firstVertex + v], 3 * sizeof(UIVertex)) != 0)
                return x.firstVertex + v;
        }
        common = x.firstVertex + n;
        if (x.vertexCount != y.vertexCount) return common;
    }
    return common;
}

double UILayerCache::Fill(const UIGeometry& g, size_t end, glm::ivec2 size) {
    double fill = 0.0;
    ForEachTriangle(g, end, [&](const UIBatch& b, const UIVertex* t) {
        const glm::vec2 e1 = t[1].position - t[0].position, e2 = t[2].position - t[0].position;
        const double area = std::abs(static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x) * 0.5;
        // Clipped or off screen: the share of its box that can be seen.
        const UIRect box{glm::min(glm::min(t[0].position, t[1].position), t[2].position),
                         glm::max(glm::max(t[0].position, t[1].position), t[2].position)};
        const UIRect seen = box.Intersect(Reach(b, size));
        const double boxArea = static_cast<double>(box.width()) * box.height();
        if (seen.width() <= 0.0f || seen.height() <= 0.0f || boxArea <= 0.0) return;
        fill += area * std::min(1.0, static_cast<double>(seen.width()) * seen.height() / boxArea);
    });
    return fill;
}

std::vector<UIRect> UILayerCache::Cover(const UIGeometry& g, size_t end, glm::ivec2 size) const {
    const int cols = (size.x + kTile - 1) / kTile, rows = (size.y + kTile - 1) / kTile;
    std::vector<uint8_t> hit(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    ForEachTriangle(g, end, [&](const UIBatch& b, const UIVertex* t) {
        const UIRect box{glm::min(glm::min(t[0].position, t[1].position), t[2].position),
                         glm::max(glm::max(t[0].position, t[1].position), t[2].position)};
        const UIRect seen = box.Intersect(Reach(b, size));
        if (seen.width() <= 0.0f || seen.height() <= 0.0f) return;
        const int x0 = static_cast<int>(seen.min.x) / kTile, y0 = static_cast<int>(seen.min.y) / kTile;
        const int x1 = std::min(cols - 1, static_cast<int>(std::ceil(seen.max.x)) / kTile);
        const int y1 = std::min(rows - 1, static_cast<int>(std::ceil(seen.max.y)) / kTile);
        for (int y = y0; y <= y1; ++y)
            std::fill_n(hit.begin() + y * cols + x0, x1 - x0 + 1, uint8_t{1});
    });
    std::vector<UIRect> out;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols;) {
            if (!hit[static_cast<size_t>(y * cols + x)]) {
                ++x;
                continue;
            }
            int run = x;
            while (run < cols && hit[static_cast<size_t>(y * cols + run)]) ++run;
            out.push_back({{static_cast<float>(x * kTile), static_cast<float>(y * kTile)},
                           {static_cast<float>(std::min(run * kTile, size.x)), static_cast<float>(std::min((y + 1) * kTile, size.y))}});
            x = run;
        }
    }
    return out;
}

double UILayerCache::Area(const std::vector<UIRect>& rects) {
    double a = 0.0;
    for (const UIRect& r : rects) a += static_cast<double>(r.width()) * r.height();
    return a;
}

void UILayerCache::Invalidate() {
    valid_ = false;
    layered_ = 0;
    cover_.clear();
}

const UILayerPlan& UILayerCache::Plan(const UIGeometry& g, glm::ivec2 size, uint64_t atlasStamp) {
    plan_ = {};
    if (size != size_ || atlasStamp != stamp_) Invalidate();
    const size_t common = CommonPrefix(g, previous_);
    const double screen = static_cast<double>(size.x) * size.y;
    // A new layer of the steady front [0, n), if it is worth one.
    auto consider = [&](size_t n) {
        if (n == 0 || size.x <= 0 || size.y <= 0) return;
        const double fill = Fill(g, n, size);
        if (fill < screen * kMinShare) return;
        std::vector<UIRect> cover = Cover(g, n, size);
        if (fill < Area(cover) * kWorth) return;
        valid_ = true;
        layered_ = n;
        cover_ = std::move(cover);
        size_ = size;
        stamp_ = atlasStamp;
        plan_.redraw = true;
    };
    if (valid_ && common >= layered_) {
        if (common > layered_ && Fill(g, common, size) - Fill(g, layered_, size) > screen * kGrowShare) consider(common);
    } else {
        Invalidate();
        consider(common);
    }
    if (valid_) {
        plan_.layered = layered_;
        plan_.cover = cover_;
    }
    previous_ = g;
    return plan_;
}

}  // namespace sk
