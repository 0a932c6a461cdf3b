#pragma once
// Base of every collision volume (box, sphere, capsule, the character capsule). A collider follows
// its object's transform, including the lossy scale; it is part of the physics world while it is
// enabled and its object is active, and belongs to the nearest Rigidbody on its object or a parent
// (a compound body) when there is one.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sk {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;
struct ShapeDesc;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;     // overlaps only: trigger events instead of contacts
    glm::vec3 center{0.0f};     // offset of the shape in the object's local space

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The body this collider moves with (on its object or the nearest parent), or null.
    Rigidbody* attachedRigidbody() const;
    // The physics world this collider is registered in, or null while it is not simulated.
    PhysicsWorld* physicsWorld() const { return physics_; }
    // A number given at registration, unique in its world; orders events deterministically.
    uint64_t physicsId() const { return id_; }

    // The shape at the given world scale (what the world builds the Bullet shape from).
    virtual ShapeDesc Describe(const glm::vec3& lossyScale) const = 0;

    // Internal to the physics layer: what the world keeps for this collider (null while unregistered).
    ColliderProxy* proxy() const { return proxy_.get(); }

private:
    friend class PhysicsWorld;
    friend class PhysicsEvents;
    PhysicsWorld* physics_ = nullptr;
    uint64_t id_ = 0;
    std::unique_ptr<ColliderProxy> proxy_;
};

}  // namespace sk
