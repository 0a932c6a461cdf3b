#include "items/EmberField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectBudget.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UISystem.h"

namespace skarvel {

namespace {

constexpr int kTries = 4;   // random screen points tried for each spark before it is let go
constexpr float kMargin = 0.6f;   // kept clear round what covers the lava: a spark leaves from a disc round its spot

// The world box of a renderer's mesh.
void WorldBounds(const sk::MeshRenderer& r, glm::vec3& lo, glm::vec3& hi) {
    glm::vec3 a, b;
    sk::MeshBuilder::Bounds(r.mesh, a, b);
    const glm::mat4 m = r.transform().localToWorldMatrix();
    const glm::vec3 centre = glm::vec3(m * glm::vec4((a + b) * 0.5f, 1.0f));
    const glm::vec3 half = (b - a) * 0.5f;
    const glm::vec3 extent = glm::abs(glm::vec3(m[0])) * half.x + glm::abs(glm::vec3(m[1])) * half.y +
                             glm::abs(glm::vec3(m[2])) * half.z;
    lo = centre - extent;
    hi = centre + extent;
}

}  // namespace

bool EmberField::Drawn() const {
    const auto* budget = world().Get<sk::EffectBudget>();
    return sk::EffectsDrawn(budget) && (!budget || budget->density > 0.0f);
}

float EmberField::NextFloat() {
    // xorshift32, apart from the game's generator: the sparks never touch the run's sequence.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void EmberField::Start() {
    if (!Drawn() || !embers) return;   // nobody would see them
    lake_.Reset(GetComponent<sk::MeshRenderer>());
    if (sk::GameObject* o = world().Instantiate(embers, transform().position(), glm::quat(1, 0, 0, 0)))
        particles_.Reset(o->GetComponentInChildren<sk::ParticleSystem>(true));
}

bool EmberField::LavaTop(float& top, glm::vec2& lo, glm::vec2& hi) const {
    const sk::MeshRenderer* lake = lake_ ? lake_.get() : GetComponent<sk::MeshRenderer>();
    if (!lake || lake->material.surface != "lava") return false;
    glm::vec3 a, b;
    WorldBounds(*lake, a, b);
    top = b.y;
    lo = {a.x, a.z};
    hi = {b.x, b.z};
    return true;
}

// Everything standing in the lava or lying just over it hides the lava under it: the course's
// slabs and roads, the shores, what stands on them. Taken once, from where they stand at the
// first spark (what moves later is small beside them).
void EmberField::GatherCovers(float top) {
    gathered_ = true;
    covers_.clear();
    for (sk::MeshRenderer* r : world().FindObjectsOfType<sk::MeshRenderer>()) {
        if (r == lake_.get() || r->material.transparent()) continue;
        glm::vec3 lo, hi;
        WorldBounds(*r, lo, hi);
        if (hi.y <= top + 0.02f || lo.y > top + 1.5f) continue;   // under the lava (the land past it), or well above it
        covers_.push_back({{lo.x, lo.z}, {hi.x, hi.z}});
    }
}

bool EmberField::Covered(glm::vec2 at) const {
    return std::any_of(covers_.begin(), covers_.end(), [&](const Cover& c) {
        return at.x >= c.lo.x - kMargin && at.x <= c.hi.x + kMargin && at.y >= c.lo.y - kMargin && at.y <= c.hi.y + kMargin;
    });
}

bool EmberField::Spot(const glm::mat4& inverseViewProj, glm::vec3 eye, float top, glm::vec2 lo, glm::vec2 hi, glm::vec3& at) {
    // Below the middle of the screen: that is where the lava lies round a runner.
    const glm::vec2 ndc{NextFloat() * 2.0f - 1.0f, NextFloat() * 1.2f - 1.0f};
    const glm::vec4 far = inverseViewProj * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w - eye);
    if (dir.y > -1e-3f || eye.y <= top) return false;
    const float t = (top - eye.y) / dir.y;
    if (t > reach) return false;
    at = eye + dir * t;
    if (at.x < lo.x || at.x > hi.x || at.z < lo.y || at.z > hi.y) return false;
    return !Covered({at.x, at.z});
}

void EmberField::LateUpdate() {
    if (!particles_ || !Drawn()) return;
    float top;
    glm::vec2 lo, hi;
    if (!LavaTop(top, lo, hi)) return;   // the lake is water now
    sk::Camera* camera = sk::Camera::Current(world());
    if (!camera) return;
    const glm::vec2 screen = sk::UISystem::Of(world()).screenSize();
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
    const auto* budget = world().Get<sk::EffectBudget>();
    owed_ += rate * (budget ? std::clamp(budget->density, 0.0f, 1.0f) : 1.0f) * time().deltaTime;
    if (owed_ < 1.0f) return;
    if (!gathered_) GatherCovers(top);
    const glm::mat4 inverse = glm::inverse(camera->ProjectionMatrix(aspect) * camera->ViewMatrix());
    const glm::vec3 eye = camera->transform().position();
    sk::Transform& emitter = particles_->transform();
    for (; owed_ >= 1.0f; owed_ -= 1.0f) {
        glm::vec3 at;
        for (int i = 0; i < kTries; ++i)
            if (Spot(inverse, eye, top, lo, hi, at)) {
                emitter.SetPosition(at);
                particles_->Emit(1);
                break;
            }
    }
}

}  // namespace skarvel
