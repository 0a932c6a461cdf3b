/*
 * Generates the primitives' vertices, normals, texture coordinates and triangles. Build picks a
 * recipe per kind: flat faces come from AddQuad, round shapes from a profile spun around the y
 * axis by Lathe, with Disc closing open ends. These helpers append to the same MeshData and pay no
 * attention to winding, so Build ends with Finish, which settles it from the normals.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace sk {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::pair<std::string, MeshKind>>& MeshKindNames() {
    static const std::vector<std::pair<std::string, MeshKind>> names = {
        {"Box", MeshKind::Box},       {"Sphere", MeshKind::Sphere}, {"Capsule", MeshKind::Capsule},
        {"Cylinder", MeshKind::Cylinder}, {"Cone", MeshKind::Cone}, {"Plane", MeshKind::Plane},
        {"Torus", MeshKind::Torus},   {"Quad", MeshKind::Quad}};
    return names;
}

namespace {

constexpr float kPi = glm::pi<float>();

// u and v are half extents: the corners are centre ± u ± v. Each face gets four vertices of its
// own, so neighbouring box faces keep separate normals and hard edges. The order of u and v
// doesn't matter for winding: the box's +x face has u x v pointing to -x, and Finish turns it
// round.
void AddQuad(MeshData& m, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({centre - u - v, n, {0, 1}});
    m.vertices.push_back({centre + u - v, n, {1, 1}});
    m.vertices.push_back({centre + u + v, n, {1, 0}});
    m.vertices.push_back({centre - u + v, n, {0, 0}});
    // Indices are relative to base because the mesh may already hold other parts.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

}  // namespace

void MeshBuilder::Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    // Each ring repeats its first vertex at the end, where the texture coordinate is 1 instead of
    // 0; 24 segments make 25 vertices. Sharing that vertex would squeeze the whole picture
    // backwards into the last segment.
    const auto ring = static_cast<uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile)
        for (int j = 0; j <= segments; ++j) {
            const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back({{p.radius * c, p.y, p.radius * s},
                                  glm::normalize(glm::vec3(p.normal.x * c, p.normal.y, p.normal.x * s)),
                                  {static_cast<float>(j) / static_cast<float>(segments), p.v}});
        }
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // a and b are neighbours on one ring, c and d the vertices next to them on the
            // following ring.
            const uint32_t a = base + i * ring + j, b = a + 1, c = a + ring, d = c + 1;
            for (uint32_t k : {a, b, d, a, d, c}) m.indices.push_back(k);
        }
}

// The rim has its own vertices instead of sharing the side's, since a cap's normal points straight
// up or down and the edge should stay sharp.
void MeshBuilder::Disc(MeshData& m, float y, float radius, bool facingUp, int segments) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    const glm::vec3 n{0, facingUp ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int j = 0; j <= segments; ++j) {
        const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n,
                              {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)}});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
        for (uint32_t k : {centre, centre + 1 + j, centre + 2 + j}) m.indices.push_back(k);
}

// Drops degenerate triangles (sphere poles), turns every triangle to face along its vertex
// normals, and measures the bounds.
void MeshBuilder::Finish(MeshData& m) {
    std::vector<uint32_t> kept;
    kept.reserve(m.indices.size());
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const glm::vec3 face = glm::cross(m.vertices[b].position - m.vertices[a].position,
                                          m.vertices[c].position - m.vertices[a].position);
        // The squared length of the cross product is compared, not the area. A threshold is needed
        // because the cosine at a sphere's pole comes out as a tiny number instead of exactly 0.
        // The band between the sphere's two coincident equator rings goes the same way, so the
        // finest sphere keeps 720 of its 816 triangles.
        if (glm::dot(face, face) < 1e-12f) continue;
        const glm::vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
        // Swapping two corners reverses the winding while the vertices and their normals stay as
        // they are.
        if (glm::dot(face, n) < 0.0f) std::swap(b, c);
        kept.insert(kept.end(), {a, b, c});
    }
    m.indices = std::move(kept);
    // Starting inside out lets the first vertex set both corners.
    m.boundsMin = glm::vec3(1e9f);
    m.boundsMax = glm::vec3(-1e9f);
    for (auto& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

// Written out by hand so that asking for a box builds no mesh; a changed size in Build must be
// changed here too. Coarser levels may fall slightly short of the box but don't leave it.
void MeshBuilder::Bounds(MeshKind kind, glm::vec3& min, glm::vec3& max) {
    glm::vec3 half{0.5f};
    switch (kind) {
        case MeshKind::Capsule:
        case MeshKind::Cylinder: half = {0.5f, 1.0f, 0.5f}; break;
        case MeshKind::Plane: half = {0.5f, 0.0f, 0.5f}; break;
        case MeshKind::Quad: half = {0.5f, 0.5f, 0.0f}; break;
        case MeshKind::Torus: half = {0.5f, 0.1f, 0.5f}; break;
        // Box, Sphere and Cone fill the unit cube.
        default: break;
    }
    min = -half;
    max = half;
}

MeshData MeshBuilder::Build(MeshKind kind, int level) {
    // Out-of-range levels take the nearest one: -1 gives 0 and 7 gives 2.
    level = std::clamp(level, 0, kLevels - 1);
    const int segments = std::array<int, kLevels>{24, 14, 8}[static_cast<size_t>(level)];
    const int rings = std::array<int, kLevels>{16, 9, 6}[static_cast<size_t>(level)];
    MeshData m;
    switch (kind) {
        case MeshKind::Box:
            AddQuad(m, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0}, {1, 0, 0});
            AddQuad(m, {-0.5f, 0, 0}, {0, 0, -0.5f}, {0, 0.5f, 0}, {-1, 0, 0});
            AddQuad(m, {0, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
            AddQuad(m, {0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {0, -1, 0});
            AddQuad(m, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1});
            AddQuad(m, {0, 0, -0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
        case MeshKind::Plane:
            AddQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
            break;
        case MeshKind::Quad:
            AddQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
        case MeshKind::Sphere:
        case MeshKind::Capsule: {
            // Two hemispheres, pulled apart by half the straight part for a capsule.
            const float half = kind == MeshKind::Capsule ? 0.5f : 0.0f;
            std::vector<ProfilePoint> profile;
            // The ring counts 16, 9 and 6 give 8, 4 and 3 steps per hemisphere.
            const int halfRings = std::max(2, rings / 2);
            for (int i = 0; i <= halfRings; ++i) {
                const float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(halfRings);
                profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a) - half, {std::cos(a), std::sin(a)}, 0});
            }
            // The equator is added a second time. For a capsule the two equators lie at y = -0.5
            // and y = +0.5, and the band Lathe puts between them is the straight wall.
            for (int i = 0; i <= halfRings; ++i) {
                const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(halfRings);
                profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a) + half, {std::cos(a), std::sin(a)}, 0});
            }
            const float span = profile.back().y - profile.front().y;
            // Texture rows follow height, 1 at the bottom and 0 at the top. A capsule spans 2, so
            // its upper equator at y = 0.5 gets 1 - 1.5 / 2 = 0.25.
            for (auto& p : profile) p.v = 1.0f - (p.y - profile.front().y) / span;
            Lathe(m, profile, segments);
            break;
        }
        case MeshKind::Cylinder:
            Lathe(m, {{0.5f, -1.0f, {1, 0}, 1.0f}, {0.5f, 1.0f, {1, 0}, 0.0f}}, segments);
            Disc(m, 1.0f, 0.5f, true, segments);
            Disc(m, -1.0f, 0.5f, false, segments);
            break;
        case MeshKind::Cone: {
            // Side normals lean up by the slope (radius 0.5 over height 1).
            const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
            // The tip is a whole ring of radius 0, so each segment has its own tip normal; the
            // collapsed half of each side quad is dropped by Finish.
            Lathe(m, {{0.5f, -0.5f, n, 1.0f}, {0.0f, 0.5f, n, 0.0f}}, segments);
            Disc(m, -0.5f, 0.5f, false, segments);
            break;
        }
        case MeshKind::Torus: {
            std::vector<ProfilePoint> profile;
            const int tube = std::max(6, rings);
            // The tube's first point is repeated at the end to give its texture seam both 0 and 1.
            // Its centre runs at radius 0.4 with a tube radius of 0.1, so the ring reaches from
            // 0.3 to 0.5.
            for (int i = 0; i <= tube; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(tube);
                profile.push_back({0.4f + 0.1f * std::cos(a), 0.1f * std::sin(a), {std::cos(a), std::sin(a)},
                                   static_cast<float>(i) / static_cast<float>(tube)});
            }
            Lathe(m, profile, segments);
            break;
        }
    }
    Finish(m);
    return m;
}

}  // namespace sk
