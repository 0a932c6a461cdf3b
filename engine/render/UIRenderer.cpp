#include "engine/render/UIRenderer.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Font.h"
#include "engine/render/TextureCache.h"

namespace sk {

namespace {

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
const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uCoverage;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    oColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace

UIRenderer::~UIRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    for (Atlas* a : {&regularAtlas_, &boldAtlas_})
        if (a->texture) glDeleteTextures(1, &a->texture);
}

bool UIRenderer::Init(std::string& error) {
    if (!program_.Build(kVs, kFs, error)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UIVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);
    return true;
}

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
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.atlas().data());
        atlas.version = font.version();
    }
    return atlas.texture;
}

void UIRenderer::Draw(const UIGeometry& geo, int width, int height) {
    drawCalls_ = 0;
    if (geo.vertices.empty() || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uProj", glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
    program_.Set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, textures_.clampSampler());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.vertices.size() * sizeof(UIVertex)), geo.vertices.data(),
                 GL_STREAM_DRAW);
    bool scissor = false;
    for (const UIBatch& b : geo.batches) {
        if (b.vertexCount == 0) continue;
        if (b.clipped) {
            const int x0 = static_cast<int>(std::floor(b.clip.min.x)), y0 = static_cast<int>(std::floor(b.clip.min.y));
            const int x1 = static_cast<int>(std::ceil(b.clip.max.x)), y1 = static_cast<int>(std::ceil(b.clip.max.y));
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
        if (b.texture != UITexture::Picture || b.magnified) glBindSampler(0, textures_.clampSampler());
        drawCalls_++;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace sk
