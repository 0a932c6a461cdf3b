#pragma once
// The character capsule: an upright capsule moved by Move with collide-and-slide. It keeps
// `skinWidth` away from what it touches, climbs ledges up to `stepOffset`, treats slopes steeper
// than `slopeLimit` as walls, and cannot pass through thin boxes (every move is a swept test).
// Rigid bodies bounce off it; it does not push them.
//
// Events: trigger volumes it overlaps raise enter/stay/exit at the fixed step (its pose at that
// moment counts; moves made in between are not sampled). Touching a solid collider during a Move
// raises OnCollisionEnter on both objects at the next fixed step, once per contact: the contact
// lasts as long as each Move made between two fixed steps touches that collider again.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace sk {

// What a Move touched; combine with `&` (e.g. `(flags & CollisionFlags::Below) != CollisionFlags::None`).
enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool Any(CollisionFlags f) { return f != CollisionFlags::None; }

class CharacterController : public Collider {
public:
    CharacterController();

    float radius = 0.5f;        // scaled by the larger of the x and z scales
    float height = 2.0f;        // total height including the caps, scaled by y; may change at run time
    float skinWidth = 0.08f;    // gap kept to every surface
    float stepOffset = 0.3f;    // tallest ledge climbed while walking on the ground
    float slopeLimit = 45.0f;   // degrees; steeper ground is a wall

    // Moves by `displacement` (world units) with collide-and-slide and returns what it touched.
    // A disabled controller or inactive object does not move. Outside a physics world the object
    // is moved without collisions.
    CollisionFlags Move(const glm::vec3& displacement);
    // Moves horizontally at `speed` units per second for this frame's deltaTime (y is ignored),
    // with gravity accumulated internally. Returns isGrounded().
    bool SimpleMove(const glm::vec3& speed);

    // Whether the last Move ended on walkable ground (the last move only: keep pushing down a
    // little each frame to stay grounded).
    bool isGrounded() const { return Any(flags_ & CollisionFlags::Below); }
    // Flags of the last Move.
    CollisionFlags collisionFlags() const { return flags_; }
    // Displacement achieved by the last Move divided by the deltaTime it ran in.
    glm::vec3 velocity() const { return velocity_; }

    // World-space centre of the capsule, and its scaled radius and total height.
    glm::vec3 WorldCenter() const;
    float WorldRadius() const;
    float WorldHeight() const;

    ShapeDesc Describe(const glm::vec3& lossyScale) const override;

private:
    friend class PhysicsWorld;
    friend class CharacterMotor;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;    // SimpleMove's accumulated gravity
};

}  // namespace sk
