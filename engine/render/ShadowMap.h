#pragma once
// The sun's shadow map: the opaque meshes of the frame drawn into a depth texture seen from the
// sun, over a square of the course around the point the camera looks at. The scene shader then
// compares each pixel's depth from the sun with it (filtered, so the edges come out soft) and
// takes the sun's light off where something is in the way. Size 0 turns it off.

#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/GpuMeshes.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderProgram.h"

namespace sk {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Init(std::string& error);
    // Texels a side (0: no shadows); the texture is remade on the next Render.
    void SetSize(int texels) { wanted_ = texels; }
    bool enabled() const { return wanted_ > 0; }
    int wanted() const { return wanted_; }
    int size() const { return size_; }

    // Draws the opaque meshes `casters` names (indices into frame.opaque, grouped by kind and level
    // of detail, uploaded in that order from instance `first` of `instanceBuffer`) into the map.
    // Leaves the previous framebuffer and viewport bound. Returns the draw calls it made.
    int Render(const RenderFrame& frame, const std::vector<size_t>& casters, size_t first, GLuint instanceBuffer,
               GpuMeshes& meshes);
    // World to shadow-map texture coordinates and depth (0..1) of the last Render.
    const glm::mat4& worldToMap() const { return worldToMap_; }
    GLuint texture() const { return texture_; }

    // The square the map covers: its centre this far ahead of the eye, this half width.
    static constexpr float kFocusAhead = 20.0f;
    static constexpr float kHalfWidth = 28.0f;
    static glm::vec3 Focus(const FrameView& view);
    static glm::mat4 LightViewProjection(const FrameView& view, const glm::vec3& toSun, int texels);
    // Whether a mesh (its unit box placed by `model`) may reach into the light's box and so cast
    // into the map: its bounding sphere against the box, one texel's slide of the map to spare.
    static bool Casts(const glm::mat4& lightViewProj, const glm::mat4& model);

private:
    void Resize();

    ShaderProgram depthProgram_;
    GLuint fbo_ = 0, texture_ = 0;
    int wanted_ = 1024, size_ = 0;
    glm::mat4 worldToMap_{1.0f};
};

}  // namespace sk
