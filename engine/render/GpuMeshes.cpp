/*
 * Uploads primitive meshes lazily and wires them for instanced drawing. Get builds and uploads a
 * mesh the first time it is asked for and returns the stored one afterwards; BindInstances then
 * points that mesh's vertex array at a range of instance data. Uploading, binding and the
 * destructor all need the GL context to be current.
 */
#include "engine/render/GpuMeshes.h"

namespace sk {

GpuMeshes::~GpuMeshes() {
    for (Mesh& m : meshes_)
        if (m.vao) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
}

const GpuMeshes::Mesh& GpuMeshes::Get(MeshKind kind, int lod) {
    // One slot per kind and level: Sphere (1) at level 2 lands in slot 1 * 3 + 2 = 5. The level
    // must already be within 0..kLevels - 1, as it is used here before Build clamps it.
    Mesh& m = meshes_[static_cast<size_t>(kind) * MeshBuilder::kLevels + static_cast<size_t>(lod)];
    if (m.vao) return m;
    const MeshData data = MeshBuilder::Build(kind, lod);
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    // A first upload leaves this buffer bound to GL_ARRAY_BUFFER, so bind the instance buffer
    // after Get, not before.
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // Locations 3 to 8 advance once per instance. They have no pointers until BindInstances sets
    // them.
    for (GLuint loc = 3; loc <= 8; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    return m;
}

void GpuMeshes::BindInstances(const Mesh& mesh, size_t offset) {
    glBindVertexArray(mesh.vao);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // A matrix attribute fills four locations, one 16-byte column each.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(Instance, model) + i * 16));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(Instance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(Instance, params)));
}

}  // namespace sk
