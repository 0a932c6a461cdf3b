/*
 * Ties a body to the physics world while it is enabled, and turns forces and torques into state
 * for the simulation. Force and Acceleration add up in pending totals, while Impulse and
 * VelocityChange alter the public velocities at once, so the calls work with or without a Bullet
 * body.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"

namespace sk {

// Defined here rather than in the header because the unique_ptr member needs the complete
// BodyProxy type, which the header only forward declares.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (auto* pw = world().GetSystem<PhysicsWorld>()) pw->Register(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
    if (physics_) physics_->Unregister(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // The floor keeps a zero or negative mass from breaking the division below. With mass 2, an
    // Impulse of 10 adds 5 to velocity, and an Acceleration of 3 queues a force of 6.
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; break;
        case ForceMode::Acceleration: pendingForce_ += force * m; break;
        case ForceMode::Impulse: velocity += force / m; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
    wakeRequested_ = true;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    // Without a simulated body the inertia is unknown: treat it as a unit sphere of the body's mass.
    auto angularChange = [&](const glm::vec3& t) {
        if (proxy_ && proxy_->body) return ToGlm(proxy_->body->getInvInertiaTensorWorld() * ToBt(t));
        // A solid unit sphere has inertia 0.4 * mass: at mass 5 that is 2, so an angular impulse
        // of 4 adds 2 rad/s.
        return t / (0.4f * std::max(mass, 1e-4f));
    };
    switch (mode) {
        case ForceMode::Force: pendingTorque_ += torque; break;
        case ForceMode::Acceleration:
            if (proxy_ && proxy_->body) {
                const btVector3 inv = proxy_->body->getInvInertiaDiagLocal();
                const btVector3 inertia(inv.x() ? 1 / inv.x() : 0, inv.y() ? 1 / inv.y() : 0, inv.z() ? 1 / inv.z() : 0);
                pendingTorque_ += torque * ToGlm(inertia);
            } else {
                pendingTorque_ += torque * 0.4f * std::max(mass, 1e-4f);
            }
            break;
        case ForceMode::Impulse: angularVelocity += angularChange(torque); break;
        case ForceMode::VelocityChange: angularVelocity += torque; break;
    }
    wakeRequested_ = true;
}

bool Rigidbody::IsSleeping() const {
    // False without a Bullet body, and for a kinematic one whatever its activation state.
    return proxy_ && proxy_->body && !isKinematic && !proxy_->body->isActive();
}

void Rigidbody::WakeUp() {
    // The request is recorded even when there is no Bullet body to activate yet.
    wakeRequested_ = true;
    if (proxy_ && proxy_->body) proxy_->body->activate(true);
}

}  // namespace sk
