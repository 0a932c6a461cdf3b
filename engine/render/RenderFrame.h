#pragma once
// What one frame draws, worked out from the world before any GL call (so it can be checked without
// a window): the view of the current camera, the lighting, the visible meshes with their level of
// detail, and the camera-facing quads of shadows, billboards and particles.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshKind.h"
#include "engine/render/Picture.h"
#include "engine/render/SurfaceGenerator.h"

namespace sk {

class GameObject;

struct MeshInstance {
    MeshKind kind = MeshKind::Box;
    int lod = 0;
    std::shared_ptr<const Picture> picture;   // null: plain colour
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec2 tiling{1.0f};
    bool emissive = false;
    SurfaceMode surface = SurfaceMode::Plain;
    float distance = 0.0f;                    // from the eye
    const GameObject* owner = nullptr;
};

struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Consecutive quads of the sprite list that share a picture and a blending.
struct SpriteBatch {
    std::shared_ptr<const Picture> picture;
    bool additive = false;
    size_t firstQuad = 0;
    size_t quadCount = 0;
};

struct FrameView {
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec4 clearColor{0.1f, 0.1f, 0.12f, 1.0f};
    float time = 0.0f;   // the world's seconds, for water and lava that move
};

struct FrameLighting {
    glm::vec3 toSun = glm::normalize(glm::vec3(0.3f, 1.0f, -0.5f));   // unit vector towards the light
    glm::vec3 sunColor{0.85f};
    glm::vec3 ambient{0.35f};
    bool fog = false;
    glm::vec3 fogColor{0.7f};
    float fogStart = 30.0f;
    float fogEnd = 150.0f;
};

struct RenderFrame {
    FrameView view;
    FrameLighting light;
    std::vector<MeshInstance> opaque;        // in any order (the renderer batches them)
    std::vector<MeshInstance> transparent;   // far to near
    std::vector<SpriteVertex> shadowQuads;   // 4 vertices a quad, the "shadow" picture
    std::shared_ptr<const Picture> shadowPicture;
    std::vector<SpriteVertex> spriteQuads;   // 4 vertices a quad, far to near by source
    std::vector<SpriteBatch> spriteBatches;
    int culledMeshes = 0;

    void Clear();
};

}  // namespace sk
