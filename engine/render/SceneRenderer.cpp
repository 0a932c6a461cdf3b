/*
 * Turns a finished RenderFrame into GL calls. Draw clears the target, packs the frame's mesh
 * instances into one buffer, renders the sun's depth map, then draws opaque meshes, see-through
 * meshes, shadow quads and sprite batches in that order. DrawMeshes and DrawQuads read ranges of
 * buffers filled earlier in the same frame, so the uploads must come first and the offsets must
 * match their layout. Init must have succeeded before Draw, and both need a current GL context, as
 * does the destructor.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <glm/gtc/type_ptr.hpp>

namespace sk {

namespace {

// uFog holds the start, the end and an on switch. vFog is the share of the sprite's own colour
// that is kept: with start 30 and end 150, a vertex 90 away gets (150 - 90) / 120 = 0.5.
const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uFog;
out vec4 vColor;
out vec2 vUv;
out float vFog;
void main() {
    vColor = aColor;
    vUv = aUv;
    float d = length(aPos - uEye);
    vFog = uFog.z > 0.5 ? clamp((uFog.y - d) / (uFog.y - uFog.x), 0.0, 1.0) : 1.0;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Additive sprites fade to black in fog, since adding black changes nothing, whereas adding the
// fog colour would brighten the scene. Their alpha is multiplied in here because their blend
// function is one plus one.
const char* kSpriteFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in float vFog;
uniform sampler2D uTex;
uniform int uAdditive;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    if (uAdditive == 1) oColor = vec4(c.rgb * c.a * vFog, 1.0);
    else oColor = vec4(mix(uFogColor, c.rgb, vFog), c.a);
}
)";

// What must be equal for meshes to share an instanced draw. Colour, tiling and the emissive flag
// travel with each instance, so they don't split a batch.
struct BatchKey {
    MeshKind kind;
    int lod;
    const Picture* picture;
    SurfaceMode surface;
    bool operator==(const BatchKey&) const = default;
};

// Pictures are compared by address, so two equal pictures held in separate objects make separate
// batches.
BatchKey KeyOf(const MeshInstance& m) { return {m.kind, m.lod, m.picture.get(), m.surface}; }

}  // namespace

// Handles stay 0 until Init makes them, so this also works after a failed Init. The three sprite
// objects are made together, which lets the vertex array stand for all of them.
SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (surfaceSampler_) glDeleteSamplers(1, &surfaceSampler_);
    if (spriteVao_) {
        glDeleteVertexArrays(1, &spriteVao_);
        glDeleteBuffers(1, &spriteVbo_);
        glDeleteBuffers(1, &spriteEbo_);
    }
}

MeshShadingOptions SceneRenderer::Shading() const {
    return {shadow_.enabled() ? (softShadows_ ? 2 : 1) : 0, surfaceFx_};
}

bool SceneRenderer::Init(std::string& error) {
    if (!shading_.Prepare(Shading(), error)) return false;
    if (!shadow_.Init(error)) return false;
    if (!spriteProgram_.Build(kSpriteVs, kSpriteFs, error)) return false;
    // Surfaces cover most of a course's pixels: one mip level a pixel instead of a blend of two
    // halves their filtering on a software rasteriser, and the tiles' detail hides the steps.
    glGenSamplers(1, &surfaceSampler_);
    // A bound sampler object overrides the texture's own filter and wrap settings, so the texture
    // itself needn't change.
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(surfaceSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &spriteVao_);
    glBindVertexArray(spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    // Each pointer call records the array buffer bound at that moment, so spriteVbo_ has to be
    // bound before it. Later uploads refill the same buffer and need no new setup.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glGenBuffers(1, &spriteEbo_);
    // The index buffer binding belongs to the vertex array, so it is made while spriteVao_ is
    // still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteEbo_);
    glBindVertexArray(0);
    return true;
}

// Grows the index buffer and never shrinks it. Doubling keeps rebuilds rare: a first call for 10
// quads makes room for 256, and a later one for 300 makes room for 768.
void SceneRenderer::EnsureQuadIndices(size_t quads) {
    if (quads <= quadIndexCapacity_) return;
    quadIndexCapacity_ = std::max(quads, quadIndexCapacity_ * 2 + 256);
    std::vector<uint32_t> idx;
    idx.reserve(quadIndexCapacity_ * 6);
    // Two triangles share the diagonal of each quad: quad 1 gets the indices 4, 5, 6 and 4, 6, 7.
    for (uint32_t q = 0; q < quadIndexCapacity_; ++q)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void SceneRenderer::Draw(const RenderFrame& f, int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask and the scissor test, so both are reset first; otherwise old
    // depth or parts of the old picture could remain.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(f.view.clearColor.r, f.view.clearColor.g, f.view.clearColor.b, f.view.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is just the clear colour.
    if (!f.view.hasCamera) return;

    const glm::mat4 viewProj = f.view.projection * f.view.view;
    const glm::vec3 fog{f.light.fogStart, f.light.fogEnd, f.light.fog ? 1.0f : 0.0f};

    // One upload of every instance of the frame: opaque ones in the order that lets the depth test
    // turn away hidden pixels before they are shaded, then see-through.
    order_.Sort(f.opaque, f.view.eye);
    const std::vector<size_t>& order = order_.order();
    instances_.resize(f.opaque.size() + f.transparent.size());
    // The layout must match what the mesh shaders read: tiling in the first two params, then the
    // emissive flag and the surface mode as floats.
    auto fill = [](GpuMeshes::Instance& out, const MeshInstance& m) {
        std::memcpy(out.model, glm::value_ptr(m.model), sizeof out.model);
        std::memcpy(out.color, glm::value_ptr(m.color), sizeof out.color);
        out.params[0] = m.tiling.x;
        out.params[1] = m.tiling.y;
        out.params[2] = m.emissive ? 1.0f : 0.0f;
        out.params[3] = static_cast<float>(m.surface);
    };
    for (size_t i = 0; i < order.size(); ++i) fill(instances_[i], f.opaque[order[i]]);
    // See-through instances start right after the opaque ones, and DrawMeshes is later given that
    // same offset as its base.
    for (size_t i = 0; i < f.transparent.size(); ++i) fill(instances_[order.size() + i], f.transparent[i]);
    // The sun's casters: the opaque meshes that reach into the light's box, after the rest.
    casters_.clear();
    if (shadow_.enabled()) {
        const glm::mat4 light = ShadowMap::LightViewProjection(f.view, f.light.toSun, shadow_.wanted());
        // Casters are copied to a range of their own because an instanced draw needs neighbours in
        // the buffer. Walking them in draw order keeps equal meshes side by side. With 3 opaque
        // and 2 see-through meshes they start at instance 5.
        for (size_t index : order)
            if (ShadowMap::Casts(light, f.opaque[index].model)) casters_.push_back(index);
        const size_t base = instances_.size();
        instances_.resize(base + casters_.size());
        for (size_t i = 0; i < casters_.size(); ++i) fill(instances_[base + i], f.opaque[casters_[i]]);
    }
    // This upload has to follow the casters and precede the shadow pass, which reads from the same
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(GpuMeshes::Instance)),
                 instances_.data(), GL_STREAM_DRAW);

    // The sun's view first, into its own depth texture; then the camera's.
    const int shadowCalls = shadow_.Render(f, casters_, order.size() + f.transparent.size(), instanceBuffer_, meshes_);
    stats_.drawCalls += shadowCalls;

    // A quality change since the last frame: its programs, once.
    std::string error;
    // If the programs can't be built, the reason goes to stderr and the target stays cleared.
    if (!shading_.Prepare(Shading(), error)) {
        std::fprintf(stderr, "skarvel: %s\n", error.c_str());
        return;
    }
    shading_.SetAll("uViewProj", viewProj);
    shading_.SetAll("uWorldToMap", shadow_.worldToMap());
    // The lower bound of 1 avoids dividing by zero when the shadow map has no size.
    shading_.SetAll("uTexel", 1.0f / static_cast<float>(std::max(shadow_.size(), 1)));
    shading_.SetAll("uShadowMap", 1);
    shading_.SetAll("uEye", f.view.eye);
    shading_.SetAll("uToSun", f.light.toSun);
    shading_.SetAll("uSun", f.light.sunColor);
    shading_.SetAll("uAmbient", f.light.ambient);
    shading_.SetAll("uFog", fog);
    shading_.SetAll("uFogColor", f.light.fogColor);
    shading_.SetAll("uTex", 0);
    shading_.SetAll("uTime", f.view.time);
    // The last frame may have ended with the sprite program in use, so the first batch must select
    // its program again.
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_.texture());
    // Back to unit 0, because DrawMeshes binds its pictures to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, textures_.repeatSampler());

    // The world is left-handed and the view flips z, so outward faces wind clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawMeshes(f.opaque, order, 0, 0, order_.lateFrom());
    // The huge meshes come last but lose depth ties, as they did when drawn before what lies on them.
    glDepthFunc(GL_LESS);
    DrawMeshes(f.opaque, order, 0, order_.lateFrom(), order.size());
    glDepthFunc(GL_LEQUAL);

    // Shadows, see-through meshes and sprites blend over the opaque scene without writing depth.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!f.transparent.empty()) {
        seq_.resize(f.transparent.size());
        // The frame lists these far to near and blending depends on that, so they are drawn in
        // list order and not sorted by batch.
        for (size_t i = 0; i < seq_.size(); ++i) seq_[i] = i;
        DrawMeshes(f.transparent, seq_, order.size(), 0, seq_.size());
    }

    glDisable(GL_CULL_FACE);
    spriteProgram_.Use();
    spriteProgram_.Set("uViewProj", viewProj);
    spriteProgram_.Set("uEye", f.view.eye);
    spriteProgram_.Set("uFog", fog);
    spriteProgram_.Set("uFogColor", f.light.fogColor);
    spriteProgram_.Set("uTex", 0);
    glBindSampler(0, textures_.clampSampler());
    UploadSprites(f);
    if (!f.shadowQuads.empty()) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the shadow quads towards the viewer in depth, so they don't flicker against the
        // ground they lie on.
        glPolygonOffset(-1.0f, -4.0f);
        spriteProgram_.Set("uAdditive", 0);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(f.shadowPicture));
        DrawQuads(0, f.shadowQuads.size() / 4);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    const size_t shadowQuads = f.shadowQuads.size() / 4;
    for (const SpriteBatch& b : f.spriteBatches) {
        spriteProgram_.Set("uAdditive", b.additive ? 1 : 0);
        if (b.additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(b.picture));
        // Batches count from the first sprite quad, but the shadow quads lie before it in the
        // buffer: with 3 shadow quads, firstQuad 5 is quad 8.
        DrawQuads(shadowQuads + b.firstQuad, b.quadCount);
        stats_.sprites += static_cast<int>(b.quadCount);
    }
    // A sampler left bound would override the settings of textures drawn later on this unit.
    glBindSampler(0, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Joins only neighbours with equal keys, so the given order is kept: keys A, A, B, A make three
// draws. An empty range draws nothing.
void SceneRenderer::DrawMeshes(const std::vector<MeshInstance>& list, const std::vector<size_t>& order, size_t base,
                               size_t from, size_t to) {
    size_t i = from;
    while (i < to) {
        const MeshInstance& first = list[order[i]];
        const BatchKey key = KeyOf(first);
        size_t j = i + 1;
        while (j < to && KeyOf(list[order[j]]) == key) ++j;
        const GpuMeshes::Mesh& mesh = meshes_.Get(first.kind, first.lod);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // OpenGL 3.3 can't start an instanced draw at a chosen instance, so the instance
        // attributes are pointed at the batch's first one instead.
        GpuMeshes::BindInstances(mesh, (base + i) * sizeof(GpuMeshes::Instance));
        ShaderProgram& program = shading_.Program(MeshShading::LookOf(first));
        if (current_ != &program) {
            program.Use();
            current_ = &program;
        }
        glBindSampler(0, first.surface == SurfaceMode::Plain ? textures_.repeatSampler() : surfaceSampler_);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(first.picture));
        const auto count = static_cast<GLsizei>(j - i);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        stats_.drawCalls++;
        stats_.instances += count;
        stats_.triangles += static_cast<size_t>(mesh.indexCount / 3) * static_cast<size_t>(count);
        i = j;
    }
}

// Shadows and sprites share one vertex upload: shadow quads first.
void SceneRenderer::UploadSprites(const RenderFrame& f) {
    // Four vertices make a quad. The index buffer is grown here for both kinds together, so the
    // DrawQuads calls that follow stay within it.
    const size_t quads = (f.shadowQuads.size() + f.spriteQuads.size()) / 4;
    if (quads == 0) return;
    EnsureQuadIndices(quads);
    spriteUpload_.clear();
    spriteUpload_.insert(spriteUpload_.end(), f.shadowQuads.begin(), f.shadowQuads.end());
    spriteUpload_.insert(spriteUpload_.end(), f.spriteQuads.begin(), f.spriteQuads.end());
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteUpload_.size() * sizeof(SpriteVertex)),
                 spriteUpload_.data(), GL_STREAM_DRAW);
}

// The offset is in bytes of the index buffer: firstQuad 2 starts at 2 * 6 * 4 = 48.
void SceneRenderer::DrawQuads(size_t firstQuad, size_t count) {
    if (count == 0) return;
    glBindVertexArray(spriteVao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(firstQuad * 6 * sizeof(uint32_t)));
    stats_.drawCalls++;
}

}  // namespace sk
