#pragma once
// Geometry of the procedural primitives (see MeshKind.h for their sizes), at a few levels of
// detail: distant objects use coarser meshes, which keeps software rasterisers fast. Triangles are
// wound so that the cross product (b - a) x (c - a) points out of the surface.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshKind.h"

namespace sk {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    size_t triangleCount() const { return indices.size() / 3; }
};

class MeshBuilder {
public:
    static constexpr int kLevels = 3;   // 0 finest .. kLevels - 1 coarsest

    // The mesh of a primitive at a level of detail (clamped to 0..kLevels-1).
    static MeshData Build(MeshKind kind, int level = 0);
    // The box around a primitive before scaling (the same at every level of detail).
    static void Bounds(MeshKind kind, glm::vec3& min, glm::vec3& max);

private:
    struct ProfilePoint {
        float radius, y;
        glm::vec2 normal;   // (outward radial, up)
        float v;
    };
    static void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments);
    static void Disc(MeshData& m, float y, float radius, bool facingUp, int segments);
    static void Finish(MeshData& m);
};

}  // namespace sk
