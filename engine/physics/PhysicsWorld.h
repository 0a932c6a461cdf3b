#pragma once
// The physics system: a Bullet world that steps in the fixed block, moves rigid bodies, and then
// delivers trigger events (enter, stay every step, exit) and collision enter events to both
// objects and to the object carrying the body of a child collider.
//
// Add it with world.AddSystem<PhysicsWorld>(). Colliders and bodies register themselves while
// enabled on active objects; ones enabled before the system existed are adopted at its first step.
// Scene poses are read before each step (moving an object's transform moves its colliders);
// queries see the poses of the last step or Move unless SyncTransforms() is called first.
// Single-threaded and free of wall-clock time: the same inputs give the same results.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/WorldSystem.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btConvexShape;
class btCollisionShape;
class btOverlapFilterCallback;

namespace sk {

class Collider;
class GameObject;
class PhysicsEvents;
class Rigidbody;
class Transform;
struct BodyProxy;
struct ColliderProxy;

constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// What a query considers: objects whose layer bit is in `layerMask`, triggers or not.
struct QueryFilter {
    uint32_t layerMask = 0xFFFFFFFFu;
    QueryTriggers triggers = QueryTriggers::Ignore;
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;        // from the origin along the direction
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;     // the body the hit collider belongs to, or null
    GameObject* gameObject() const;   // the hit collider's object
    Transform* transform() const;
};

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    // Also adopts the colliders and bodies that are already enabled in `world`.
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One simulation step of dt seconds, then trigger events, then collision events.
    void FixedStep(World& world, float dt) override;

    glm::vec3 gravity() const { return gravity_; }
    // Gravity for every body with useGravity (default 0, -9.81, 0) and for SimpleMove.
    void SetGravity(const glm::vec3& g);

    // The closest collider along the ray; false when nothing is hit within maxDistance.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfiniteDistance, QueryFilter filter = {}) const;
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kInfiniteDistance, QueryFilter filter = {}) const;
    // The nearest hit along the ray that `accept` takes, looking past the ones it turns down: the
    // first accepted entry of RaycastAll, without gathering and sorting every hit behind it.
    bool RaycastFirst(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      QueryFilter filter, const std::function<bool(const RaycastHit&)>& accept) const;
    // Colliders overlapping a sphere, in registration order.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, QueryFilter filter = {}) const;
    // Colliders overlapping an oriented box given by its half extents, in registration order.
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& rotation = glm::quat(1, 0, 0, 0), QueryFilter filter = {}) const;
    // Sweeps a sphere along a direction; the first collider it would touch (not ones it starts in).
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                    float maxDistance = kInfiniteDistance, QueryFilter filter = {}) const;
    // Sweeps a capsule (the centres of its two end spheres, and its radius) along a direction.
    bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
                     RaycastHit& hit, float maxDistance = kInfiniteDistance, QueryFilter filter = {}) const;

    // Whether colliders on objects of layer `a` and of layer `b` may meet (0..31; both ways).
    // Ignored pairs get neither contacts nor trigger events, and their contact test is skipped:
    // keep volumes that nothing reacts to between themselves (pickups laid side by side) apart.
    // Queries, and so the character capsule's own sweeps against solids, are not affected.
    // Takes effect from the next step.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Reads every collider's and body's pose from the scene now (the step does this by itself).
    void SyncTransforms();

    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    uint64_t stepCount() const { return steps_; }

    // Called by the components as they are enabled and disabled.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);

    // ---- internal to the physics layer ----
    btDiscreteDynamicsWorld& bullet() const { return *dynamics_; }
    // The collider behind a Bullet object (and compound child index), or null.
    ColliderProxy* Resolve(const btCollisionObject* obj, int childIndex) const;
    // The collider registered under a physics id, or null.
    Collider* FindCollider(uint64_t id) const;
    // Moves a standalone collider's Bullet object to the world pose of its shape.
    void Place(ColliderProxy& p, const glm::vec3& pos, const glm::quat& rot);
    // Sweeps a convex shape from `from` to `to`; the nearest solid or filtered hit approached from
    // the front, skipping colliders moved by `ignoreActor`. `fraction` is along from -> to.
    bool Sweep(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to, const glm::quat& rot,
               QueryFilter filter, const void* ignoreActor, RaycastHit& hit, float& fraction) const;
    // Solid colliders (not moved by `ignoreActor`) that a convex shape at a pose overlaps: for each,
    // the direction that pushes the shape out and how deep it is.
    struct Penetration {
        Collider* collider = nullptr;
        glm::vec3 normal{0.0f};   // from the collider towards the shape
        glm::vec3 point{0.0f};
        float depth = 0.0f;       // positive
    };
    std::vector<Penetration> Penetrations(const btConvexShape& shape, const glm::vec3& pos, const glm::quat& rot,
                                          const void* ignoreActor) const;
    // RaycastAll skipping the colliders moved by `ignoreActor` (a capsule probing under itself).
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       QueryFilter filter, const void* ignoreActor) const;
    // Whether a query with `filter` sees this collider.
    static bool Passes(const ColliderProxy& p, const QueryFilter& filter);
    // The world pose of a standalone collider's shape, from its object's transform.
    static void ShapePose(const ColliderProxy& p, glm::vec3& pos, glm::quat& rot);

private:
    friend class PhysicsEvents;
    void Init();
    void Adopt(World& world);
    void Home(ColliderProxy& p);
    void Unhome(ColliderProxy& p);
    void RehomeSubtree(GameObject& root);
    void BuildShape(ColliderProxy& p);
    void RebuildBody(BodyProxy& b);
    void ApplyBodyConfig(BodyProxy& b);
    bool BodyConfigChanged(const BodyProxy& b) const;
    void SyncStructure();
    void SyncStandalonePose(ColliderProxy& p);
    void SyncChildPose(ColliderProxy& p);
    void SyncBodyBefore(BodyProxy& b, float dt);
    void SyncBodyAfter(BodyProxy& b);
    void WakeBodiesAround(const btCollisionObject& obj);
    void Overlap(const btCollisionShape& shape, const glm::vec3& pos, const glm::quat& rot, QueryFilter filter,
                 std::vector<Collider*>& out) const;

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint32_t layerIgnores_[32] = {};   // bit b of entry a: layers a and b never pair
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    std::unique_ptr<PhysicsEvents> events_;
    std::vector<Collider*> colliders_;   // registration order
    std::vector<Rigidbody*> bodies_;
    World* world_ = nullptr;
    bool adopted_ = false;
    uint64_t nextId_ = 1;
    uint64_t steps_ = 0;
};

}  // namespace sk
