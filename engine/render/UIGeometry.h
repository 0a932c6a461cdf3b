#pragma once
// The UI of one frame as triangles, worked out from the UI's draw list before any GL call (so it
// can be checked without a window): coloured, textured triangles in screen pixels (origin
// bottom-left, y up), in batches that share a texture and a clip rectangle, in draw order.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Picture.h"
#include "engine/ui/UIRect.h"

namespace sk {

struct UIVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

enum class UITexture { Picture, RegularFont, BoldFont };

struct UIBatch {
    UITexture texture = UITexture::Picture;
    std::shared_ptr<const Picture> picture;   // UITexture::Picture; null is plain colour
    bool clipped = false;
    UIRect clip;                              // screen pixels, when clipped
    bool magnified = false;                   // the picture is drawn at its size or larger
    size_t firstVertex = 0;
    size_t vertexCount = 0;                   // triangles: 3 vertices each
};

struct UIGeometry {
    std::vector<UIVertex> vertices;
    std::vector<UIBatch> batches;
    int images = 0;   // what went in (for tests and figures)
    int texts = 0;
    int glyphs = 0;

    void Clear() {
        vertices.clear();
        batches.clear();
        images = texts = glyphs = 0;
    }
};

}  // namespace sk
