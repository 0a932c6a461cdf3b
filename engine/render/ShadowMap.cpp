/*
 * Draws the casters depth-only from the sun's side and keeps the matrix for looking the result up.
 * Init has to succeed before Render can draw. SetSize only records the wanted size; Render
 * compares it with the size in use and remakes the texture then. Casts takes a matrix like the one
 * LightViewProjection builds, so casters can be picked before Render. At size 0 Render draws
 * nothing and worldToMap keeps its last value.
 */
#include "engine/render/ShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/OpaqueDrawOrder.h"

namespace sk {

namespace {

// The four instance attributes are the columns of the model matrix; locations 3 to 6 have to match
// what GpuMeshes::BindInstances sets up.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(#version 330 core
void main() {}
)";

constexpr float kSunDistance = 90.0f;   // the light's eye sits this far up the sun's way

}  // namespace

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::Init(std::string& error) { return depthProgram_.Build(kDepthVs, kDepthFs, error); }

void ShadowMap::Resize() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
    // Recorded even when it is 0, so Render's comparison does not call this again every frame.
    size_ = wanted_;
    if (size_ <= 0) return;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a depth comparison blends the four nearest answers: the soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float far[] = {1.0f, 1.0f, 1.0f, 1.0f};   // beyond the map: nothing in the way
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    // A shadow lookup now returns whether the reference is at most the stored depth, 1 meaning
    // lit, and the border's 1.0 passes any reference up to 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

glm::vec3 ShadowMap::Focus(const FrameView& view) {
    return view.eye + glm::normalize(glm::cross(view.right, view.up)) * kFocusAhead;
}

glm::mat4 ShadowMap::LightViewProjection(const FrameView& view, const glm::vec3& toSun, int texels) {
    const glm::vec3 focus = Focus(view);
    const glm::vec3 sun = glm::normalize(toSun);
    // lookAt crosses the view direction with up, which collapses to zero when they are parallel,
    // so a sun almost overhead takes z instead.
    const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 look = glm::lookAt(focus + sun * kSunDistance, focus, up);
    // Whole texels only: as the camera moves the map slides in texel steps and its edges stay still.
    const float texel = 2.0f * kHalfWidth / static_cast<float>(std::max(texels, 1));
    const glm::vec4 origin = look * glm::vec4(focus, 1.0f);
    look = glm::translate(glm::mat4(1.0f), glm::vec3(std::round(origin.x / texel) * texel - origin.x,
                                                     std::round(origin.y / texel) * texel - origin.y, 0.0f)) * look;
    // The focus lies 90 from the light's eye in a depth range of 1 to 180, so casters up to 89
    // sunward of it stay in.
    const glm::mat4 ortho = glm::ortho(-kHalfWidth, kHalfWidth, -kHalfWidth, kHalfWidth, 1.0f, kSunDistance * 2.0f);
    return ortho * look;
}

bool ShadowMap::Casts(const glm::mat4& lightViewProj, const glm::mat4& model) {
    const glm::vec4 c = lightViewProj * model[3];
    const float radius = 0.5f * OpaqueDrawOrder::Size(model) + 2.0f * kHalfWidth / 256.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // The box's units per metre along this axis (the projection is orthographic).
        const float perMetre = glm::length(glm::vec3(lightViewProj[0][axis], lightViewProj[1][axis], lightViewProj[2][axis]));
        // Across the map 28 metres span one unit, so perMetre is 1/28 and a radius of 2.8 rejects
        // centres beyond 1.1. A sphere near a corner may pass without touching the box, which only
        // costs a needless draw.
        if (std::abs(c[axis]) > 1.0f + radius * perMetre) return false;
    }
    return true;
}

int ShadowMap::Render(const RenderFrame& f, const std::vector<size_t>& order, size_t base, GLuint instanceBuffer,
                      GpuMeshes& meshes) {
    GLint previous = 0;
    GLint viewport[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (wanted_ != size_) Resize();
    // Resize leaves its own framebuffer bound, so the caller's is put back before the early return
    // below.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (size_ <= 0) return 0;

    const glm::mat4 lightViewProj = LightViewProjection(f.view, f.light.toSun, size_);
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    worldToMap_ = toTexture * lightViewProj;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // glClear leaves the depth buffer untouched while depth writes are masked, so this has to come
    // first.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Nothing casts: the cleared map reads as lit everywhere, for the shaders look it up all the same.
    if (order.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        return 0;
    }
    // Both faces cast (thin planes too); the slope offset keeps lit faces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depthProgram_.Use();
    depthProgram_.Set("uLightViewProj", lightViewProj);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    int calls = 0;
    size_t i = 0;
    // Neighbours of equal kind and level share one draw. With base 10 and meshes A A B, the first
    // call covers 2 instances from 10 and the second 1 instance from 12; ungrouped, A B A would
    // take three calls.
    while (i < order.size()) {
        const MeshInstance& first = f.opaque[order[i]];
        size_t j = i + 1;
        while (j < order.size() && f.opaque[order[j]].kind == first.kind && f.opaque[order[j]].lod == first.lod) ++j;
        const GpuMeshes::Mesh& mesh = meshes.Get(first.kind, first.lod);
        GpuMeshes::BindInstances(mesh, (base + i) * sizeof(GpuMeshes::Instance));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++calls;
        i = j;
    }
    // The offset would otherwise shift later passes too. Face culling, the depth test and its
    // function stay as set here, so the next pass has to choose its own.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return calls;
}

}  // namespace sk
