#pragma once
// Decides, frame by frame, how much of the UI can come from a picture of it kept from an earlier
// frame. A menu stands still most of the time, yet drawing it means blending several screens of
// textured fill; a software rasteriser spends most of a frame on that. The front of this frame's
// geometry that is the same, vertex for vertex, as the last frame's (and drawn with the same
// textures, clips, glyph atlases and screen size) is drawn once into a layer; while it stays the
// same, the layer is laid over the scene in one pass and only what follows it is drawn anew.
// A layer is made only where it saves fill: its tiles must cover much less than its triangles do.
//
// Pure bookkeeping (no GL): UIRenderer does what the plan says.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/UIGeometry.h"

namespace sk {

struct UILayerPlan {
    size_t layered = 0;        // vertices [0, layered) come from the layer; the rest is drawn as usual
    bool redraw = false;       // the layer is drawn anew from those vertices first
    std::vector<UIRect> cover; // where the layer has anything (screen pixels): what is laid over
};

class UILayerCache {
public:
    static constexpr int kTile = 32;   // pixels a side of the cells the cover is worked out in

    // The plan for this frame's geometry on a screen of `size`; `atlasStamp` changes whenever a
    // glyph atlas's pixels do.
    const UILayerPlan& Plan(const UIGeometry& geometry, glm::ivec2 size, uint64_t atlasStamp);
    // Forgets the layer (the GL side lost it, or caching was turned off).
    void Invalidate();

    // How many vertices at the front of `a` and `b` are the same and drawn the same way (whole
    // triangles only).
    static size_t CommonPrefix(const UIGeometry& a, const UIGeometry& b);
    // The pixels the triangles of vertices [0, end) fill, overlaps counted as often as drawn.
    static double Fill(const UIGeometry& g, size_t end, glm::ivec2 size);

private:
    // The tiles those vertices touch, merged into rows of rects.
    std::vector<UIRect> Cover(const UIGeometry& g, size_t end, glm::ivec2 size) const;
    static double Area(const std::vector<UIRect>& rects);

    UIGeometry previous_;
    bool valid_ = false;
    size_t layered_ = 0;
    glm::ivec2 size_{0};
    uint64_t stamp_ = 0;
    std::vector<UIRect> cover_;
    UILayerPlan plan_;
};

}  // namespace sk
