#pragma once
// Trigger and collision events of one fixed step (internal to the physics layer). After the step
// the world's contacts are read into pairs of colliders; comparing them with the previous step
// gives trigger enter / stay / exit and collision enter. The events are collected first and only
// then delivered, so handlers may destroy, deactivate or add anything.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace sk {

class Collider;
class GameObject;
class PhysicsWorld;

class PhysicsEvents {
public:
    // Reads the contacts of the step just made and turns them into pending events.
    void Collect(PhysicsWorld& world);
    // Delivers the pending events: trigger events, then collision enters.
    void Dispatch(PhysicsWorld& world);
    // A collider left the world: its pairs end without an exit.
    void Forget(uint64_t id);

private:
    enum class Kind { Enter, Stay, Exit };
    struct Pair {
        uint64_t a = 0, b = 0;   // a < b
        // The colliders of a trigger pair (ids a and b): a pair is forgotten as either side leaves
        // the world, so while it is listed both are registered.
        Collider* ca = nullptr;
        Collider* cb = nullptr;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    // A solid contact seen from collider `a`: the point and the normal pointing from b towards a.
    struct Contact {
        Pair key;
        Collider* ca = nullptr;
        Collider* cb = nullptr;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float separation = 0.0f;
    };
    struct Touch {
        Contact c;
        bool certain = false;   // a capsule's own sweep touched it
    };
    struct TriggerEvent {
        Kind kind;
        Ref<Collider> a, b;
    };
    struct EventPoint {
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};   // from b towards a
        float separation = 0.0f;
    };
    struct CollisionEvent {
        Ref<Collider> a, b;
        std::vector<EventPoint> points;   // deepest first
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
    };

    void Deliver(PhysicsWorld& world, Collider& self, Collider& other, Kind kind);
    void DeliverCollision(PhysicsWorld& world, Collider& self, Collider& other, const CollisionEvent& e, bool flip);
    // The components of a listening object as the event starts (handlers may add or remove some)
    // that may have a handler for it.
    std::vector<Ref<Component>> Snapshot(GameObject& obj, Component::IdleHandler handler);
    void Recycle(std::vector<Ref<Component>>&& snapshot);

    std::vector<Pair> triggers_;   // overlapping at the last step, sorted
    std::vector<Pair> contacts_;   // touching at the last step, sorted
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<CollisionEvent> collisionEvents_;
    std::vector<Ref<Component>> spareSnapshot_;
    std::vector<Pair> spareOverlaps_, spareTouching_;
    std::vector<Touch> touches_;
};

}  // namespace sk
