/*
 * Runs a particle effect from its first burst to its end. OnEnable or Play starts a cycle, Update
 * passes the frame time to Simulate, and Gather hands the system to the frame. Bursts go through
 * Emit, which thins them by the world's budget, while the stream thins its own rate and calls
 * EmitNow directly. playing_ outlasts emitting_, so a one-shot ends only after its last particle
 * has died.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/EffectBudget.h"
#include "engine/render/FrameBuilder.h"

namespace sk {

namespace {
uint32_t NextSeed() {
    static uint32_t counter = 0x9E3779B9u;
    counter += 0x6D2B79F5u;
    return counter;
}
}  // namespace

float ParticleSystem::NextFloat() {
    // Zero marks an unseeded generator, because xorshift would stay at 0 forever. `seed` is read
    // at the first draw, so changing it later has no effect.
    if (rng_ == 0) rng_ = seed ? seed : NextSeed();
    // xorshift32: tiny and good enough for looks.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

glm::vec3 ParticleSystem::EmitDirection() {
    if (shape == ParticleShape::Sphere) {
        const float z = NextFloat() * 2.0f - 1.0f, a = NextFloat() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(a), z, r * std::sin(a)};
    }
    const float cosMax = std::cos(glm::radians(std::clamp(angle, 0.0f, 180.0f)));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap; 0 degrees
    // gives straight up, 180 the whole sphere.
    const float c = 1.0f - NextFloat() * (1.0f - cosMax), a = NextFloat() * glm::two_pi<float>();
    const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    return {s * std::cos(a), c, s * std::sin(a)};
}

float ParticleSystem::Density() const {
    const EffectBudget* budget = world().Get<EffectBudget>();
    if (!budget) return 1.0f;
    return budget->drawn ? std::clamp(budget->density, 0.0f, 1.0f) : 0.0f;
}

void ParticleSystem::Emit(int n) {
    const float density = Density();
    if (n <= 0 || density <= 0.0f) return;
    // A thinned burst keeps at least one particle, so an event never goes unseen.
    EmitNow(std::max(1, static_cast<int>(std::lround(static_cast<float>(n) * density))));
}

void ParticleSystem::EmitNow(int n) {
    const glm::mat4 m = transform().localToWorldMatrix();
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const glm::vec3 dir = EmitDirection();
        glm::vec3 offset;
        if (shape == ParticleShape::Sphere) {
            // The cube root here, and the square root for the disc below, keep particles from
            // crowding at the centre.
            offset = dir * radius * std::cbrt(NextFloat());
        } else {
            const float a = NextFloat() * glm::two_pi<float>(), r = radius * std::sqrt(NextFloat());
            offset = {r * std::cos(a), 0.0f, r * std::sin(a)};
        }
        Particle p;
        p.lifetime = std::max(0.001f, startLifetime);
        if (space == ParticleSpace::World) {
            p.position = glm::vec3(m * glm::vec4(offset, 1.0f));
            // w = 0 leaves out the translation, normalizing takes the object's scale out of the
            // speed, and the tiny offset avoids dividing by zero when the scale is zero.
            p.velocity = glm::normalize(glm::vec3(m * glm::vec4(dir, 0.0f)) + glm::vec3(1e-9f)) * startSpeed;
        } else {
            p.position = offset;
            p.velocity = dir * startSpeed;
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    pending_ = 0.0f;
    // Play emits its own burst, so one still owed from OnEnable must not follow it.
    burstOwed_ = false;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Simulate(float dt) {
    // Comes before the dt test, so the opening burst appears even in a frame of zero length.
    if (burstOwed_) {
        burstOwed_ = false;
        Emit(burstCount);
    }
    if (dt <= 0.0f) return;
    const glm::vec3 fall{0.0f, -9.81f * gravity * dt, 0.0f};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        cycleTime_ += dt;
        float streamTime = dt;
        if (cycleTime_ >= duration) {
            if (looping && duration > 0.0f) {
                cycleTime_ = std::fmod(cycleTime_, duration);
                Emit(burstCount);
            } else {
                // Only the part of the step inside the cycle streams: with duration 1, dt 0.1 and
                // cycleTime_ 1.04, that is 0.06 s.
                streamTime -= cycleTime_ - duration;
                emitting_ = false;
            }
        }
        pending_ += emissionRate * Density() * std::max(0.0f, streamTime);
        const int n = static_cast<int>(pending_);
        // Carries the fraction over: at 10 per second and dt 0.016 each step adds 0.16, so the
        // seventh reaches 1.12, emits one and keeps 0.12.
        pending_ -= static_cast<float>(n);
        EmitNow(n);
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        if (destroyWhenDone) world().Destroy(&gameObject());
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

void ParticleSystem::OnEnable() {
    // The opening burst waits for the first update, so fields set right after AddComponent count.
    if (playOnAwake) {
        Clear();
        playing_ = emitting_ = true;
        cycleTime_ = pending_ = 0.0f;
        burstOwed_ = true;
    }
}

void ParticleSystem::Update() {
    // A looping effect in a run that draws nothing never ends and never shows: no work at all.
    if (looping && !EffectsDrawn(world().Get<EffectBudget>())) return;
    Simulate(time().deltaTime);
}

void ParticleSystem::Gather(FrameBuilder& frame) { frame.AddParticles(*this); }

}  // namespace sk
