#pragma once
// A simulated body. It moves its object's transform after each fixed step (a kinematic one follows
// the transform instead and pushes dynamic bodies out of its way). Every solid collider on its
// object and on children without a body of their own is part of it (a compound body).
//
// `velocity` and `angularVelocity` are plain values: read them after a step, set them at any time;
// the next step starts from what they hold.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sk {

class PhysicsWorld;
struct BodyProxy;

enum class ForceMode {
    Force,           // mass * distance / s^2, spread over the next step
    Impulse,         // mass * distance / s, applied at once
    VelocityChange,  // distance / s, applied at once, whatever the mass
    Acceleration,    // distance / s^2, spread over the next step, whatever the mass
};

// Axis freezes; combine with `|`.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(f)) == static_cast<uint32_t>(f);
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;              // linear damping per second
    float angularDrag = 0.05f;      // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    glm::vec3 centerOfMass{0.0f};   // in the object's local space
    glm::vec3 velocity{0.0f};       // world units per second
    glm::vec3 angularVelocity{0.0f};  // radians per second, world axes

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Adds a force (or impulse, see ForceMode) at the centre of mass, world axes.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Adds a torque (or angular impulse), world axes.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Whether the simulation has put the body to rest.
    bool IsSleeping() const;
    // Wakes a resting body.
    void WakeUp();

    PhysicsWorld* physicsWorld() const { return physics_; }
    // Internal to the physics layer: what the world keeps for this body (null while unregistered).
    BodyProxy* proxy() const { return proxy_.get(); }

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<BodyProxy> proxy_;
    glm::vec3 pendingForce_{0.0f};    // newtons for the next step
    glm::vec3 pendingTorque_{0.0f};
    bool wakeRequested_ = false;
};

}  // namespace sk
