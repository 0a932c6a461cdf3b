/*
 * Replays a recorded track as a moving translucent figure. Awake builds the body parts as
 * children, so moving this one object carries them all. Each Update adds the frame time to
 * elapsed_ and lets At turn it into a position and yaw between two samples.
 */
#include "replay/GhostRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace skarvel {

namespace {

struct Part {
    const char* name;
    sk::MeshKind mesh;
    glm::vec3 position, scale;
};

// The runner's build, from its feet: legs, torso, arms and head.
constexpr Part kBody[] = {
    {"GhostLegL", sk::MeshKind::Box, {-0.18f, 0.375f, 0.0f}, {0.26f, 0.75f, 0.26f}},
    {"GhostLegR", sk::MeshKind::Box, {0.18f, 0.375f, 0.0f}, {0.26f, 0.75f, 0.26f}},
    {"GhostTorso", sk::MeshKind::Box, {0.0f, 1.15f, 0.0f}, {0.7f, 0.8f, 0.4f}},
    {"GhostArmL", sk::MeshKind::Box, {-0.47f, 1.15f, 0.0f}, {0.2f, 0.7f, 0.2f}},
    {"GhostArmR", sk::MeshKind::Box, {0.47f, 1.15f, 0.0f}, {0.2f, 0.7f, 0.2f}},
    {"GhostHead", sk::MeshKind::Sphere, {0.0f, 1.95f, 0.0f}, {0.45f, 0.45f, 0.45f}},
};

// Turns the short way round, in degrees. From 350 to 10, d is fmod(200, 360) - 180 = 20, so
// halfway gives 360 rather than swinging back through 180.
float LerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return a + d * t;
}

}  // namespace

void GhostRunner::Awake() {
    for (const Part& p : kBody) {
        sk::GameObject* part = world().CreateObject(p.name, &gameObject().transform);
        part->transform.localPosition = p.position;
        part->transform.localScale = p.scale;
        auto* mesh = part->AddComponent<sk::MeshRenderer>();
        mesh->mesh = p.mesh;
        mesh->material.color = sk::Color{0.55f, 0.85f, 1.0f, 0.35f};
        mesh->material.emissive = true;
    }
}

GhostSample GhostRunner::At(const std::vector<GhostSample>& track, double seconds) {
    if (track.empty()) return {};
    const int last = static_cast<int>(track.size()) - 1;
    const double at = std::max(0.0, seconds / kGhostPeriod);
    // Time is measured in sample periods: 2.25 periods gives i = 2 and t = 0.25. Negative times
    // start at sample 0, and late ones stop at the last, which has no successor to blend with.
    const int i = std::min(static_cast<int>(at), last);
    if (i == last) return track[static_cast<size_t>(last)];
    const float t = static_cast<float>(at - i);
    const GhostSample& a = track[static_cast<size_t>(i)];
    const GhostSample& b = track[static_cast<size_t>(i + 1)];
    return {glm::mix(a.position, b.position, t), LerpAngle(a.yaw, b.yaw, t)};
}

void GhostRunner::Update() {
    elapsed_ += time().deltaTime;
    const GhostSample s = At(track, elapsed_);
    gameObject().transform.SetPosition(s.position);
    gameObject().transform.SetEulerAngles({0.0f, s.yaw, 0.0f});
}

}  // namespace skarvel
