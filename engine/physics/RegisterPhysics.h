#pragma once
// Makes the physics components loadable from scene data.

#include "engine/data/ComponentRegistry.h"

namespace sk {

// Registers BoxCollider (isTrigger, center, size), SphereCollider (isTrigger, center, radius),
// CapsuleCollider (isTrigger, center, radius, height, direction "X" | "Y" | "Z"), Rigidbody (mass,
// drag, angularDrag, useGravity, isKinematic, constraints, centerOfMass, velocity) and
// CharacterController (center, height, radius, skinWidth, stepOffset, slopeLimit).
// `constraints` is one name or a list of names: "None", "FreezePositionX" .. "FreezeRotationZ",
// "FreezePosition", "FreezeRotation", "FreezeAll".
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace sk
