#pragma once
// What a collision handler is told about the contact that started it.

#include <vector>

#include <glm/glm.hpp>

namespace sk {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch.
struct ContactPoint {
    glm::vec3 point{0.0f};     // world position of the contact
    glm::vec3 normal{0.0f};    // points from the other collider towards the receiving object
    float separation = 0.0f;   // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter. Always seen from the receiving object: `collider`, `gameObject` and
// `rigidbody` are the OTHER side. Pointers are valid for the duration of the handler.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the other collider's object
    Rigidbody* rigidbody = nullptr;      // the body the other collider belongs to, or null
    Collider* thisCollider = nullptr;    // the receiving side's collider
    glm::vec3 relativeVelocity{0.0f};    // velocity of the other side minus this side, before the impact
    glm::vec3 point{0.0f};               // the first contact's point
    glm::vec3 normal{0.0f};              // the first contact's normal (from the other side towards this one)
    std::vector<ContactPoint> contacts;  // at least one
};

}  // namespace sk
