#pragma once
// The primitives' vertex and index buffers on the GPU, one set per kind and level of detail,
// built on first use. Each vertex array also takes the per-instance attributes (model matrix,
// colour, parameters) from whatever buffer is bound when BindInstances is called.

#include <array>
#include <cstddef>

#include <epoxy/gl.h>

#include "engine/render/MeshBuilder.h"

namespace sk {

class GpuMeshes {
public:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    // Per-instance data as the vertex shader reads it (locations 3..8).
    struct Instance {
        float model[16];
        float color[4];
        float params[4];   // tiling x, tiling y, emissive, unused
    };

    GpuMeshes() = default;
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    // The mesh of a kind at a level of detail, uploaded on first use.
    const Mesh& Get(MeshKind kind, int lod);
    // Points the mesh's instance attributes at `offset` bytes into the bound GL_ARRAY_BUFFER.
    static void BindInstances(const Mesh& mesh, size_t offset);
    size_t triangles(MeshKind kind, int lod) { return static_cast<size_t>(Get(kind, lod).indexCount) / 3; }

private:
    std::array<Mesh, kMeshKindCount * MeshBuilder::kLevels> meshes_{};
};

}  // namespace sk
