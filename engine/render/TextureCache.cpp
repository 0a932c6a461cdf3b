/*
 * Keeps one mipmapped GL texture per picture, keyed by the picture's address, with a weak pointer
 * beside it to tell whether that picture still lives. Get looks at the overrides first, then at
 * the entries, and uploads on a miss; Sweep frees what has expired. GL calls run in the
 * constructor and destructor too, so the context must be current for the cache's whole life.
 */
#include "engine/render/TextureCache.h"

namespace sk {

TextureCache::TextureCache() {
    white_ = Upload(Picture(1, 1, Color::White()), false);
    glGenSamplers(1, &repeat_);
    glSamplerParameteri(repeat_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(repeat_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(repeat_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeat_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &clamp_);
    glSamplerParameteri(clamp_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(clamp_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clamp_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clamp_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &magnify_);
    glSamplerParameteri(magnify_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(magnify_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(magnify_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(magnify_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TextureCache::~TextureCache() {
    // Override textures are left alone here, as they belong to whoever made them.
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.texture);
    glDeleteTextures(1, &white_);
    glDeleteSamplers(1, &repeat_);
    glDeleteSamplers(1, &clamp_);
    glDeleteSamplers(1, &magnify_);
}

GLuint TextureCache::Upload(const Picture& pic, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic.width, pic.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pic.pixels.data());
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        // Only level 0 exists. Without this limit the texture would be incomplete under the repeat
        // and clamp samplers, whose minifying filter reads mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t;
}

GLuint TextureCache::Get(const std::shared_ptr<const Picture>& picture) {
    if (!picture || picture->empty()) return white_;
    if (!overrides_.empty())
        if (auto o = overrides_.find(picture.get()); o != overrides_.end()) return o->second;
    // An address can be reused after a picture is freed, so a match counts only while the weak
    // pointer is alive.
    auto it = entries_.find(picture.get());
    if (it != entries_.end()) {
        if (!it->second.picture.expired()) return it->second.texture;
        glDeleteTextures(1, &it->second.texture);   // same address, new picture
        entries_.erase(it);
    }
    const GLuint t = Upload(*picture, true);
    entries_.emplace(picture.get(), Entry{picture, t});
    return t;
}

void TextureCache::Override(const Picture* picture, GLuint texture) {
    if (texture) overrides_[picture] = texture;
    else overrides_.erase(picture);
}

void TextureCache::Sweep() {
    // The erase call hands back the next iterator, which keeps the walk valid while entries go.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sk
