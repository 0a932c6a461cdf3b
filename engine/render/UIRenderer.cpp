/*
 * Turns one frame of UI geometry into OpenGL calls, either batch by batch over the current
 * framebuffer or through a cached layer. Draw asks the cache for a plan, uploads the UI's vertices
 * and the layer's cover quads in one buffer, repaints the damaged parts of the layer when told to,
 * then lays the layer over the scene. Both routes share DrawBatches, one program and one vertex
 * array, and differ in blending and scissor. Init must have succeeded, with a GL context current,
 * before Draw is used. The layer's GL objects and the cache's bookkeeping have to agree, so losing
 * the layer goes with an invalidated cache or a full redraw.
 */
#include "engine/render/UIRenderer.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Font.h"
#include "engine/render/TextureCache.h"

namespace sk {

namespace {

// The attribute locations must match the ones Init sets up. Positions arrive in screen pixels, and
// uProj alone takes them to clip space.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// uCoverage: the texture is a glyph atlas whose red channel is the coverage of the glyph.
// uPremultiply: drawing into the layer, which keeps colours multiplied by their alpha so that
// laying it over the scene later gives what drawing each item over it would have.
const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uCoverage;
uniform int uPremultiply;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    vec4 c = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
    oColor = uPremultiply == 1 ? vec4(c.rgb * c.a, c.a) : c;
}
)";

// For colours not yet multiplied by alpha. Alpha has its own factors so that it adds up as
// coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
void BlendStraight() { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }
// For colours that already carry their alpha. A red of 1.0 at alpha 0.5 is held as 0.5; over a
// scene value of 0.4 it gives 0.5 + 0.4 * 0.5 = 0.7, the same as straight blending of the
// unmultiplied colour.
void BlendPremultiplied() { glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

}  // namespace

// The GL context must still be current, since these calls free names that belong to it.
UIRenderer::~UIRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    for (Atlas* a : {&regularAtlas_, &boldAtlas_})
        if (a->texture) glDeleteTextures(1, &a->texture);
    DropLayer();
}

bool UIRenderer::Init(std::string& error) {
    if (!program_.Build(kVs, kFs, error)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UIVertex));
    glEnableVertexAttribArray(0);
    // With a buffer bound, the last argument is a byte offset into it. The vertex array records
    // which buffer was bound at this call, so vbo_ has to be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);
    return true;
}

// The cache is invalidated in both directions: switched on, it starts from a new layer; switched
// off, it must not go on believing in a texture that is deleted here.
void UIRenderer::SetLayerCache(bool on) {
    layerOn_ = on;
    cache_.Invalidate();
    if (!on) DropLayer();
}

// Zeroing the names makes a second call harmless and makes EnsureLayer build a new layer next
// time. The cache is not told, which is left to the caller.
void UIRenderer::DropLayer() {
    if (layerFbo_) glDeleteFramebuffers(1, &layerFbo_);
    if (layerTexture_) glDeleteTextures(1, &layerTexture_);
    layerFbo_ = layerTexture_ = 0;
    layerWidth_ = layerHeight_ = 0;
}

bool UIRenderer::EnsureLayer(int width, int height) {
    if (layerFbo_ && layerWidth_ == width && layerHeight_ == height) return true;
    DropLayer();
    glGenTextures(1, &layerTexture_);
    glBindTexture(GL_TEXTURE_2D, layerTexture_);
    // The new storage has undefined content. A new layer's damage is the whole screen, so Draw
    // clears it before it is shown.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Laid over pixel for pixel: no filtering, no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    GLint previous = 0;
    // The caller may be drawing into a framebuffer other than 0, so its binding is remembered and
    // put back.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &layerFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        DropLayer();
        return false;
    }
    // The size is recorded only once the framebuffer is complete, so the early return above cannot
    // match a half-built layer.
    layerWidth_ = width;
    layerHeight_ = height;
    return true;
}

// Leaves the atlas bound to GL_TEXTURE_2D, which is what DrawBatches relies on; it ignores the
// returned name. The whole atlas is uploaded again when the font's version differs from the one
// last uploaded.
GLuint UIRenderer::AtlasTexture(Font& font, Atlas& atlas) {
    if (!atlas.texture) {
        glGenTextures(1, &atlas.texture);
        glBindTexture(GL_TEXTURE_2D, atlas.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    if (atlas.version != font.version()) {
        // Texels are single bytes in unpadded rows. At the default alignment of 4, a row length
        // not divisible by 4 would be read skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.atlas().data());
        atlas.version = font.version();
    }
    return atlas.texture;
}

void UIRenderer::Draw(const UIGeometry& geo, int width, int height) {
    drawCalls_ = 0;
    plan_ = {};
    if (width <= 0 || height <= 0) return;
    if (layerOn_) {
        // New glyphs go into free room of an atlas (a texel apart), so only a restarted atlas
        // changes how the glyphs already drawn look.
        const uint64_t atlases = (static_cast<uint64_t>(regular_.resets()) << 32) | static_cast<uint32_t>(bold_.resets());
        // Each font's restart count has its own half of the stamp: 1 for regular and 2 for bold
        // give 0x0000000100000002, so a restart of either changes it.
        plan_ = cache_.Plan(geo, {width, height}, atlases);
        if (plan_.redraw && !EnsureLayer(width, height)) {   // no layer on this driver: draw it all
            // This lasts beyond the frame: later frames skip planning until SetLayerCache(true).
            // The emptied plan sends this frame down the direct route below.
            SetLayerCache(false);
            plan_ = {};
        }
    }
    // Comes after planning, so that the cache sees an empty frame too.
    if (geo.vertices.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    program_.Use();
    // The origin is the lower left corner with y going up, as in glScissor, so rects can be handed
    // to the scissor without flipping.
    program_.Set("uProj", glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
    program_.Set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, textures_.clampSampler());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The layer's cover goes after the UI's own vertices in the same upload.
    coverVertices_.clear();
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    for (const UIRect& r : plan_.cover) {
        // White leaves the layer's colours unchanged in the shader. Texture coordinates are pixel
        // / screen, so each pixel reads its own texel: on a 640 wide screen a rect from x 32 to 64
        // gets u from 0.05 to 0.1.
        const glm::vec4 white(1.0f);
        const UIVertex a{r.min, r.min / screen, white}, b{{r.max.x, r.min.y}, glm::vec2(r.max.x, r.min.y) / screen, white};
        const UIVertex c{r.max, r.max / screen, white}, d{{r.min.x, r.max.y}, glm::vec2(r.min.x, r.max.y) / screen, white};
        coverVertices_.insert(coverVertices_.end(), {a, b, c, a, c, d});
    }
    const auto own = static_cast<GLsizeiptr>(geo.vertices.size() * sizeof(UIVertex));
    const auto cover = static_cast<GLsizeiptr>(coverVertices_.size() * sizeof(UIVertex));
    // Fresh storage each frame spares the driver from waiting for draws that still read the old
    // contents.
    glBufferData(GL_ARRAY_BUFFER, own + cover, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, own, geo.vertices.data());
    if (cover > 0) glBufferSubData(GL_ARRAY_BUFFER, own, cover, coverVertices_.data());

    if (plan_.layered) {
        if (plan_.redraw) {
            GLint previous = 0;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
            glBindFramebuffer(GL_FRAMEBUFFER, layerFbo_);
            glEnable(GL_SCISSOR_TEST);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            BlendPremultiplied();
            program_.Set("uPremultiply", 1);
            // The scissor bounds the clear as well, so the layer outside the rect survives. All
            // batches reaching the rect are drawn again, because blended items need what lies
            // beneath them. DrawBatches moves the scissor, hence setting it anew for each rect.
            for (const UIRect& r : plan_.damage) {
                glScissor(static_cast<GLint>(r.min.x), static_cast<GLint>(r.min.y), static_cast<GLsizei>(r.width()),
                          static_cast<GLsizei>(r.height()));
                glClear(GL_COLOR_BUFFER_BIT);
                DrawBatches(geo, &r);
            }
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        }
        BlendPremultiplied();
        // The layer's colours were multiplied by alpha when it was drawn; doing it again would
        // darken translucent parts.
        program_.Set("uPremultiply", 0);
        program_.Set("uCoverage", 0);
        // A bound sampler object overrides the texture's own settings, so it is removed to let the
        // layer's nearest filtering apply.
        glBindSampler(0, 0);
        glBindTexture(GL_TEXTURE_2D, layerTexture_);
        // The cover starts right after the UI's vertices: with 600 of those and two rects, this
        // draws 12 vertices from number 600.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(geo.vertices.size()), static_cast<GLsizei>(coverVertices_.size()));
        drawCalls_++;
    } else {
        BlendStraight();
        program_.Set("uPremultiply", 0);
        DrawBatches(geo, nullptr);
    }
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Expects Draw's program, vertex array and clamp sampler to be bound. The scissor test must be on
// at entry when `within` is given and off when it is null.
void UIRenderer::DrawBatches(const UIGeometry& geo, const UIRect* within) {
    // Inside `within` the scissor is always on: each batch's clip is cut down to it.
    bool scissor = within != nullptr;
    for (const UIBatch& b : geo.batches) {
        if (b.vertexCount == 0) continue;
        if (b.clipped || within) {
            UIRect clip = b.clipped ? b.clip : *within;
            if (within) clip = clip.Intersect(*within);
            // Rounded outwards so that partly covered edge pixels stay: a clip from 10.4 to 20.2
            // becomes 10 to 21, 11 pixels wide.
            const int x0 = static_cast<int>(std::floor(clip.min.x)), y0 = static_cast<int>(std::floor(clip.min.y));
            const int x1 = static_cast<int>(std::ceil(clip.max.x)), y1 = static_cast<int>(std::ceil(clip.max.y));
            if (x1 <= x0 || y1 <= y0) continue;   // clipped away entirely
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        if (b.texture == UITexture::Picture) {
            program_.Set("uCoverage", 0);
            glBindTexture(GL_TEXTURE_2D, textures_.Get(b.picture));
            if (b.magnified) glBindSampler(0, textures_.magnifySampler());
        } else {
            program_.Set("uCoverage", 1);
            // The atlas has no mipmaps: sample it without them.
            glBindSampler(0, 0);
            if (b.texture == UITexture::BoldFont) AtlasTexture(bold_, boldAtlas_);
            else AtlasTexture(regular_, regularAtlas_);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
        // Puts back the clamp sampler that the next picture batch expects, where this batch
        // replaced it.
        if (b.texture != UITexture::Picture || b.magnified) glBindSampler(0, textures_.clampSampler());
        drawCalls_++;
    }
    // With `within` the test stays on, since Draw still needs it for the next rect's clear and
    // turns it off itself.
    if (scissor && !within) glDisable(GL_SCISSOR_TEST);
}

}  // namespace sk
