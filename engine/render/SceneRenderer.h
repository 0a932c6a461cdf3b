#pragma once
// Draws a RenderFrame with OpenGL 3.3: opaque meshes instanced in batches of one primitive, level
// of detail and picture; then blob shadows, see-through meshes and camera-facing sprites. Lighting
// is computed per vertex (a directional sun, hemispheric ambient) with linear fog, which keeps the
// per-pixel work small for software rasterisers.

#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/GpuMeshes.h"
#include "engine/render/MeshShading.h"
#include "engine/render/OpaqueDrawOrder.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureCache.h"

namespace sk {

struct DrawStats {
    int drawCalls = 0;
    int instances = 0;
    size_t triangles = 0;
    int sprites = 0;
};

class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures) : textures_(textures) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders (the mesh programs for the shadows and effects set so far) and makes the
    // buffers; false with the reason.
    bool Init(std::string& error);
    // Clears the viewport to the camera's background and draws the frame into it.
    void Draw(const RenderFrame& frame, int width, int height);
    const DrawStats& stats() const { return stats_; }
    // Shadow map texels a side (0: no sun shadows) and whether their edges are filtered wider.
    void SetShadows(int texels, bool soft) {
        shadow_.SetSize(texels);
        softShadows_ = soft;
    }

    // How water and lava move: 0 they lie still, 1 water ripples and mirrors the sky and lava
    // flows, 2 each with a second layer.
    void SetSurfaceEffects(int level) { surfaceFx_ = level; }

private:
    // Draws list[order[from..to)], uploaded from instance base + from.
    void DrawMeshes(const std::vector<MeshInstance>& list, const std::vector<size_t>& order, size_t base, size_t from,
                    size_t to);
    void DrawQuads(size_t firstQuad, size_t count);
    void UploadSprites(const RenderFrame& frame);
    void EnsureQuadIndices(size_t quads);

    TextureCache& textures_;
    GpuMeshes meshes_;
    ShadowMap shadow_;
    bool softShadows_ = true;
    // The shadows and effects the mesh programs are built for.
    MeshShadingOptions Shading() const;
    MeshShading shading_;
    ShaderProgram* current_ = nullptr;
    int surfaceFx_ = 1;
    ShaderProgram spriteProgram_;
    GLuint instanceBuffer_ = 0;
    GLuint surfaceSampler_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0, spriteEbo_ = 0;
    size_t quadIndexCapacity_ = 0;
    std::vector<GpuMeshes::Instance> instances_;
    OpaqueDrawOrder order_;
    std::vector<size_t> seq_;       // see-through meshes, as the frame lists them
    std::vector<size_t> casters_;   // opaque indices in batch order, near enough to shade
    std::vector<SpriteVertex> spriteUpload_;
    DrawStats stats_;
};

}  // namespace sk
