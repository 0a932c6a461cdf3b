#pragma once
// Draws UIGeometry over the 3D picture with OpenGL 3.3: one streamed vertex buffer, a batch per
// texture and clip rectangle (scissor), pictures through the texture cache and the fonts' glyph
// atlases as single-channel coverage textures. A steady UI is kept in a layer (UILayerCache),
// patched where it changes and laid over the scene in one pass.

#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/ShaderProgram.h"
#include "engine/render/UIGeometry.h"
#include "engine/render/UILayerCache.h"

namespace sk {

class Font;
class TextureCache;

class UIRenderer {
public:
    UIRenderer(TextureCache& textures, Font& regular, Font& bold) : textures_(textures), regular_(regular), bold_(bold) {}
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    bool Init(std::string& error);
    // Draws on top of what is in the framebuffer (no clear), for a screen of width x height.
    void Draw(const UIGeometry& geometry, int width, int height);
    int drawCalls() const { return drawCalls_; }
    // Off: every frame draws all of the UI (the layer is dropped).
    void SetLayerCache(bool on);
    // What the last Draw took from the layer.
    const UILayerPlan& lastPlan() const { return plan_; }

private:
    struct Atlas {
        GLuint texture = 0;
        uint32_t version = 0;
    };
    GLuint AtlasTexture(Font& font, Atlas& atlas);
    // Draws every batch; with `within`, only inside that rect of the framebuffer.
    void DrawBatches(const UIGeometry& geometry, const UIRect* within);
    bool EnsureLayer(int width, int height);
    void DropLayer();

    TextureCache& textures_;
    Font& regular_;
    Font& bold_;
    ShaderProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    Atlas regularAtlas_, boldAtlas_;
    int drawCalls_ = 0;
    UILayerCache cache_;
    UILayerPlan plan_;
    bool layerOn_ = true;
    GLuint layerFbo_ = 0, layerTexture_ = 0;
    int layerWidth_ = 0, layerHeight_ = 0;
    std::vector<UIVertex> coverVertices_;
};

}  // namespace sk
