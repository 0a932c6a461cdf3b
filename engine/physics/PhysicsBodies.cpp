// The physics world's rigid bodies: building them from their colliders, and carrying velocities,
// forces and poses between the scene and Bullet around each step.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sk {

// Builds the Bullet shape anew from the child colliders. The body leaves the dynamics world first
// and is added again at the end, because its shape, mass and collision group may all change.
void PhysicsWorld::RebuildBody(BodyProxy& b) {
    if (b.inBullet) {
        dynamics_->removeRigidBody(b.body.get());
        b.inBullet = false;
    }
    Rigidbody& rb = *b.owner;
    b.centerOfMass = rb.centerOfMass * rb.transform().lossyScale();
    b.body->setWorldTransform(BodyFrame(b));
    auto compound = std::make_unique<btCompoundShape>();
    // Children are placed relative to the body frame, whose origin is the centre of mass. With no
    // rotation and a centre of mass at (0, 0.5, 0), a collider at the object's origin gets the
    // local position (0, -0.5, 0).
    const btTransform frameInv = b.body->getWorldTransform().inverse();
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderProxy& c = *b.children[i];
        c.childIndex = static_cast<int>(i);
        glm::vec3 pos;
        glm::quat rot;
        ShapePose(c, pos, rot);
        const btTransform local = frameInv * ToBt(pos, rot);
        c.pos = ToGlm(local.getOrigin());
        c.rot = ToGlm(local.getRotation());
        compound->addChildShape(local, c.shape.get());
    }
    // A body without colliders still needs a shape; the zero mask given to addRigidBody below
    // keeps it from colliding with anything.
    if (b.children.empty()) compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    // A body made of one collider centred on it (the usual case) simulates that shape directly,
    // which is much cheaper for Bullet than a compound.
    b.direct = b.children.size() == 1 && Near(b.children[0]->pos, glm::vec3(0.0f)) &&
               Near(b.children[0]->rot, glm::quat(1, 0, 0, 0));
    b.body->setCollisionShape(b.direct ? b.children[0]->shape.get() : compound.get());
    // The previous compound is destroyed here, so the body must already point at its new shape.
    b.compound = std::move(compound);
    // Must follow setCollisionShape, since the inertia is computed from the body's current shape.
    ApplyBodyConfig(b);
    const int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    dynamics_->addRigidBody(b.body.get(), group, b.children.empty() ? 0 : MaskFor(group));
    b.inBullet = true;
    // Set after adding, because addRigidBody can itself assign the world's gravity to the body.
    if (!b.kinematic) b.body->setGravity(b.gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
}

// Copies the Rigidbody's settings to Bullet and remembers them in the proxy, where
// BodyConfigChanged compares them on later steps.
void PhysicsWorld::ApplyBodyConfig(BodyProxy& b) {
    Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.gravity = rb.useGravity;
    b.constraints = static_cast<uint32_t>(rb.constraints);
    // Both flags are cleared so that a body switched between kinematic and dynamic keeps nothing
    // of its former kind.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        const float m = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
        // Forced because Bullet's ordinary setActivationState does not leave DISABLE_DEACTIVATION,
        // which a formerly kinematic body still has.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    int bf = body.getFlags();
    body.setFlags(rb.useGravity ? (bf & ~BT_DISABLE_WORLD_GRAVITY) : (bf | BT_DISABLE_WORLD_GRAVITY));
    // A frozen axis gets factor 0, which stops forces and impulses from changing the velocity
    // along it.
    auto factor = [&](RigidbodyConstraints f) { return HasFlag(rb.constraints, f) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX), factor(RigidbodyConstraints::FreezePositionY),
                                   factor(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX), factor(RigidbodyConstraints::FreezeRotationY),
                                    factor(RigidbodyConstraints::FreezeRotationZ)));
    // Bullet's own damping stays off because SyncBodyBefore applies drag; using both would slow
    // the body twice.
    body.setDamping(0.0f, 0.0f);
    body.setFriction(0.6f);
    body.setRestitution(0.0f);
    body.updateInertiaTensor();
}

// Plain settings are compared exactly against their copies; the centre of mass is recomputed from
// the scale on each call, so it gets a tolerance.
bool PhysicsWorld::BodyConfigChanged(const BodyProxy& b) const {
    const Rigidbody& rb = *b.owner;
    return rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.useGravity != b.gravity ||
           static_cast<uint32_t>(rb.constraints) != b.constraints ||
           !Near(rb.centerOfMass * rb.transform().lossyScale(), b.centerOfMass);
}

// Carries scene state into Bullet before a step. A changed configuration rebuilds the body first,
// so the rest works on the current shape and mass.
void PhysicsWorld::SyncBodyBefore(BodyProxy& b, float dt) {
    Rigidbody& rb = *b.owner;
    if (BodyConfigChanged(b)) RebuildBody(b);
    btRigidBody& body = *b.body;
    const Transform& t = rb.transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    // A transform that differs from the pose recorded last step was moved from outside the
    // simulation, and the body is placed there. Otherwise Bullet's own pose is left alone.
    const bool moved = !b.written || !Near(pos, b.writtenPos) || !Near(rot, b.writtenRot);
    if (b.kinematic) {
        // A kinematic body follows its transform; its speed is what the transform did since last step.
        const btVector3 before = body.getWorldTransform().getOrigin();
        body.setWorldTransform(BodyFrame(b));
        const btVector3 v = dt > 0.0f ? (body.getWorldTransform().getOrigin() - before) / dt : btVector3(0, 0, 0);
        // Moving 0.1 in a step of 0.02 gives a speed of 5. On the first step there is no earlier
        // pose to compare with, so the speed is zero.
        body.setLinearVelocity(b.written ? v : btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        b.writtenPos = pos;
        b.writtenRot = rot;
        b.written = true;
        b.preStepVelocity = ToGlm(body.getLinearVelocity());
        // Overwrites whatever velocity was set on a kinematic body; its pending force and torque
        // are discarded too.
        rb.velocity = b.preStepVelocity;
        rb.pendingForce_ = glm::vec3(0.0f);
        rb.pendingTorque_ = glm::vec3(0.0f);
        return;
    }
    if (moved) {
        body.setWorldTransform(BodyFrame(b));
        body.activate(true);
    }
    glm::vec3 v = rb.velocity;
    glm::vec3 w = rb.angularVelocity;
    // Velocities that differ from those read back after the last step were set by other code, and
    // a sleeping body must wake to use them.
    if (v != b.readVelocity || w != b.readAngular || rb.wakeRequested_) body.activate(true);
    if (body.isActive()) {
        // Dividing by 1 + drag * dt never reverses the motion, however large the drag: drag 2 at
        // dt 0.02 keeps 1 / 1.04, about 96 percent.
        if (rb.drag > 0.0f) v *= 1.0f / (1.0f + rb.drag * dt);
        if (rb.angularDrag > 0.0f) w *= 1.0f / (1.0f + rb.angularDrag * dt);
        const btVector3 lf = body.getLinearFactor();
        const btVector3 af = body.getAngularFactor();
        v *= ToGlm(lf);
        w *= ToGlm(af);
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        if (rb.pendingForce_ != glm::vec3(0.0f)) body.applyCentralForce(ToBt(rb.pendingForce_));
        if (rb.pendingTorque_ != glm::vec3(0.0f)) body.applyTorque(ToBt(rb.pendingTorque_));
    }
    // Cleared even when the body sleeps, so a force acts for one step at most and never piles up.
    rb.pendingForce_ = glm::vec3(0.0f);
    rb.pendingTorque_ = glm::vec3(0.0f);
    rb.wakeRequested_ = false;
    // Kept for collision events, which need the speed before the solver changes it.
    b.preStepVelocity = v;
}

// Carries the simulated pose and velocity back to the scene; kinematic bodies are skipped because
// their transform leads.
void PhysicsWorld::SyncBodyAfter(BodyProxy& b) {
    if (b.kinematic) return;
    Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    const btTransform& tr = body.getWorldTransform();
    const glm::quat rot = glm::normalize(ToGlm(tr.getRotation()));
    Transform& t = rb.transform();
    if (body.isActive() || !b.written) {
        t.SetRotation(rot);
        // Bullet's origin is the centre of mass, so the rotated offset is taken off: origin (0, 2,
        // 0) with offset (0, 0.5, 0) and no rotation puts the object at (0, 1.5, 0).
        t.SetPosition(ToGlm(tr.getOrigin()) - rot * b.centerOfMass);
    }
    // Read back from the transform rather than from Bullet, so that rounding in the transform does
    // not look like an outside move next step.
    b.writtenPos = t.position();
    b.writtenRot = t.rotation();
    b.written = true;
    b.readVelocity = ToGlm(body.getLinearVelocity());
    b.readAngular = ToGlm(body.getAngularVelocity());
    rb.velocity = b.readVelocity;
    rb.angularVelocity = b.readAngular;
}

}  // namespace sk
