#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sk {

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_) physics_->Unregister(*this);
}

// A collider takes part in the simulation exactly while it is enabled on an active object.
void Collider::OnEnable() {
    if (auto* pw = world().GetSystem<PhysicsWorld>()) pw->Register(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

void Collider::OnDestroy() {
    if (physics_) physics_->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (proxy_) return proxy_->attached;
    return GetComponentInParent<Rigidbody>();
}

}  // namespace sk
