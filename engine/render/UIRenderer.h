#pragma once
// Draws UIGeometry over the 3D picture with OpenGL 3.3: one streamed vertex buffer, a batch per
// texture and clip rectangle (scissor), pictures through the texture cache and the fonts' glyph
// atlases as single-channel coverage textures.

#include <string>

#include <epoxy/gl.h>

#include "engine/render/ShaderProgram.h"
#include "engine/render/UIGeometry.h"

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

private:
    struct Atlas {
        GLuint texture = 0;
        uint32_t version = 0;
    };
    GLuint AtlasTexture(Font& font, Atlas& atlas);

    TextureCache& textures_;
    Font& regular_;
    Font& bold_;
    ShaderProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    Atlas regularAtlas_, boldAtlas_;
    int drawCalls_ = 0;
};

}  // namespace sk
