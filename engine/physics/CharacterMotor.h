#pragma once
// One Move of the character capsule (internal to the physics layer): collide and slide along what
// it meets, keeping `skinWidth` away from every surface, stepping up ledges no taller than
// `stepOffset` while on the ground, and treating slopes steeper than `slopeLimit` as walls.

#include <glm/glm.hpp>

#include <btBulletCollisionCommon.h>

#include "engine/physics/CharacterController.h"

namespace sk {

class PhysicsWorld;
struct ColliderProxy;

class CharacterMotor {
public:
    CharacterMotor(CharacterController& capsule, PhysicsWorld& world);

    // Moves the capsule's centre by `displacement`; returns the new centre and what it touched.
    glm::vec3 Move(const glm::vec3& start, const glm::vec3& displacement, CollisionFlags& flags);

private:
    enum class Phase { Up, Side, Down };
    // Sweeps from `c` along `motion`, sliding on what it meets; returns true when a wall stopped it.
    bool Slide(glm::vec3& c, glm::vec3 motion, Phase phase, CollisionFlags& flags);
    // How far the capsule can go from `c` along the unit `dir`, up to `length` (skin kept); the
    // hit, when there is one within length + skin, goes to `normal`.
    float Cast(const glm::vec3& c, const glm::vec3& dir, float length, glm::vec3& normal, bool& hit);
    float Cast(const glm::vec3& c, const glm::vec3& dir, float length, glm::vec3& normal, glm::vec3& point, bool& hit);
    // Whether a contact below the capsule at `c` stands it on walkable ground.
    bool Supports(const glm::vec3& c, const glm::vec3& point, const glm::vec3& normal) const;
    // Pushes the capsule out of anything it overlaps.
    void Depenetrate(glm::vec3& c, CollisionFlags& flags);
    bool Walkable(const glm::vec3& normal) const { return normal.y >= minWalkY_; }
    void Touch(uint64_t id, const glm::vec3& point, const glm::vec3& normal);

    CharacterController& cc_;
    PhysicsWorld& world_;
    ColliderProxy& proxy_;
    btCapsuleShape shape_;
    float skin_;
    float minWalkY_;
};

}  // namespace sk
