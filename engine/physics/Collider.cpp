#include "engine/physics/Collider.h"

namespace sk {

struct ColliderProxy {};

Collider::Collider() = default;
Collider::~Collider() = default;
void Collider::OnEnable() {}
void Collider::OnDisable() {}
void Collider::OnDestroy() {}
Rigidbody* Collider::attachedRigidbody() const { return nullptr; }

}  // namespace sk
