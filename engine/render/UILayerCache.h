#pragma once
// Decides, frame by frame, whether the UI can come from a picture of it kept from earlier frames.
// A menu stands still most of the time, yet drawing it means blending several screens of textured
// fill; a software rasteriser spends most of a frame on that. Once the UI's geometry is the same
// two frames running it is drawn into a layer, and from then on the layer is laid over the scene
// in one pass. What changes later (a clock's digits, a button lit by the mouse) is drawn again
// into the layer only inside the rects its old and new triangles reach; a change of the UI's
// make-up (other batches, textures or clips), of the screen size, a restarted glyph atlas, or one
// too big to patch, drops the layer until the UI stands still again.
// A layer is kept only where it saves fill: its tiles must cover much less than its triangles do.
//
// Pure bookkeeping (no GL): UIRenderer does what the plan says.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/UIGeometry.h"

namespace sk {

struct UILayerPlan {
    bool layered = false;         // the UI comes from the layer this frame, not drawn item by item
    bool redraw = false;          // the layer is drawn first, inside `damage`
    std::vector<UIRect> damage;   // whole pixels; the whole screen when the layer is new
    std::vector<UIRect> cover;    // where the layer has anything (screen pixels): what is laid over
};

class UILayerCache {
public:
    static constexpr int kTile = 32;        // pixels a side of the cells the cover is worked out in
    static constexpr size_t kMaxRects = 4;  // more damage rects than this merge into one

    // The plan for this frame's geometry on a screen of `size`; `atlasStamp` changes whenever a
    // glyph atlas moves the glyphs it had (a restart).
    const UILayerPlan& Plan(const UIGeometry& geometry, glm::ivec2 size, uint64_t atlasStamp);
    // Forgets the layer (the GL side lost it, or caching was turned off).
    void Invalidate() { valid_ = false; }

    // Where `now` differs from `before`: nothing when the same; when the batches line up, for each
    // batch that changed the rect its differing triangles reach (old and new alike, whole pixels);
    // no answer when they do not line up.
    static std::optional<std::vector<UIRect>> Damage(const UIGeometry& now, const UIGeometry& before, glm::ivec2 size);
    // The pixels the triangles fill, overlaps counted as often as drawn.
    static double Fill(const UIGeometry& g, glm::ivec2 size);

private:
    // The tiles the triangles touch, merged into rows of rects.
    static std::vector<UIRect> Cover(const UIGeometry& g, glm::ivec2 size);
    bool Worth(const UIGeometry& g, glm::ivec2 size, std::vector<UIRect>& cover) const;

    UIGeometry previous_;
    bool valid_ = false;
    glm::ivec2 size_{0};
    uint64_t stamp_ = 0;
    UILayerPlan plan_;
};

}  // namespace sk
