#pragma once
// Effects, trails and auras: camera-facing particles emitted in bursts and/or continuously. The
// system simulates in Update with the scaled frame time (so it stops while the game is paused) and
// a generator of its own, so effects never change the game's random sequence.
//
//   burst     burstCount particles at the start of each cycle of `duration` seconds
//   stream    emissionRate particles per second while playing
//   shape     Sphere: in every direction from within `radius`; Cone: up the object's +y axis,
//             within `angle` degrees of it, from a disc of `radius`
//   space     World: particles stay where they were emitted (trails); Local: they move with the
//             object (auras)
// Size and colour go from their start to their end value over each particle's life; gravity is a
// multiple of 9.81 m/s^2 downwards.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/FieldCodec.h"
#include "engine/render/RenderComponent.h"

namespace sk {

enum class ParticleShape { Sphere, Cone };
enum class ParticleSpace { World, Local };

class ParticleSystem : public RenderComponent {
public:
    struct Particle {
        glm::vec3 position;   // world or local, following `space`
        glm::vec3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    // Emission.
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    float emissionRate = 10.0f;
    int burstCount = 0;
    int maxParticles = 200;
    bool destroyWhenDone = false;   // a finished one-shot effect removes its object
    // Each particle.
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.3f;
    float endSize = 0.3f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float gravity = 0.0f;
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.0f;
    float radius = 0.1f;
    ParticleSpace space = ParticleSpace::World;
    // Look.
    std::string picture = "softdot";
    bool additive = false;
    uint32_t seed = 0;   // 0: a seed of its own per system

    // Starts (or restarts the cycle of) emission.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    // Removes every live particle.
    void Clear();
    // Emits n particles now, playing or not (thinned by the world's EffectBudget, none in a run
    // that draws nothing).
    void Emit(int n);
    // Emitting (a one-shot stays playing until its last particle dies).
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances emission and every particle by dt seconds.
    void Simulate(float dt);

    // Size and colour of a particle at its current age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void OnEnable() override;
    void Update() override;
    void Gather(FrameBuilder& frame) override;

private:
    float NextFloat();   // 0..1
    float Density() const;   // of the world's EffectBudget: 0 in a run that draws nothing
    void EmitNow(int n);
    glm::vec3 EmitDirection();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float pending_ = 0.0f;   // fractional particles owed by the stream
    bool burstOwed_ = false;
    uint32_t rng_ = 0;
};

}  // namespace sk
