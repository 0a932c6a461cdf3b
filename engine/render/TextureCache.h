#pragma once
// GL textures for pictures, made the first time a picture is drawn and dropped once the picture
// itself is gone (a replaced profile photo gets a new texture).

#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/Picture.h"

namespace sk {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture (a 1x1 white texture for null).
    GLuint Get(const std::shared_ptr<const Picture>& picture);
    // Draws `picture` with a texture the renderer made and keeps (a camera's picture) instead of
    // its pixels; 0 goes back to the pixels.
    void Override(const Picture* picture, GLuint texture);
    // Frees textures whose pictures no longer exist.
    void Sweep();
    // Samplers: repeating (surfaces with tiling) and clamped (sprites, UI).
    GLuint repeatSampler() const { return repeat_; }
    GLuint clampSampler() const { return clamp_; }
    // Clamped, without mipmaps: the same picture as clampSampler() wherever the texture is drawn
    // at its size or larger (only the magnifying filter applies there), and on a software
    // rasterizer much cheaper, as no level of detail is worked out per pixel.
    GLuint magnifySampler() const { return magnify_; }
    static GLuint Upload(const Picture& picture, bool mipmaps);

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        GLuint texture;
    };
    std::unordered_map<const Picture*, Entry> entries_;
    std::unordered_map<const Picture*, GLuint> overrides_;
    GLuint white_ = 0;
    GLuint repeat_ = 0;
    GLuint clamp_ = 0;
    GLuint magnify_ = 0;
};

}  // namespace sk
