// Scene queries of the physics world: rays, overlaps and shape sweeps.

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sk {

namespace {

// Rays longer than this are clipped (Bullet needs a finite end point).
constexpr float kLongestRay = 1.0e5f;

// Only a non-finite distance is replaced by kLongestRay. Finite ones are just kept from going
// below zero, so -3 gives 0 and 20 stays 20.
float Clip(float maxDistance) { return std::isfinite(maxDistance) ? std::max(0.0f, maxDistance) : kLongestRay; }

// The address that identifies what moves an object, used only for comparison. The user index must
// be checked before the user pointer is cast, since it tells which proxy type is behind it. A
// static collider gives null.
const void* ActorOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kTagCollider) return static_cast<const ColliderProxy*>(o->getUserPointer())->actor;
    if (o->getUserIndex() == kTagBody) return static_cast<const BodyProxy*>(o->getUserPointer())->owner;
    return nullptr;
}

// Whether any collider of a Bullet object could pass the filter (bodies hold only solid colliders).
bool ObjectMayPass(const btCollisionObject* o, const QueryFilter& filter, const void* ignoreActor) {
    // A null ignoreActor means nobody is ignored. Without that first test, null would equal the
    // null actor of every static collider and drop them all.
    if (ignoreActor && ActorOf(o) == ignoreActor) return false;
    // A standalone collider is decided completely here, because the object stands for exactly one
    // collider.
    if (o->getUserIndex() == kTagCollider)
        return PhysicsWorld::Passes(*static_cast<const ColliderProxy*>(o->getUserPointer()), filter);
    // The children of a body may sit on different layers, so the body is let through whole and
    // each child is filtered once a hit names it. A body without children is only a placeholder
    // shape and must not be hit.
    if (o->getUserIndex() == kTagBody) return !static_cast<const BodyProxy*>(o->getUserPointer())->children.empty();
    return false;
}

// For a compound shape Bullet puts the child's index in m_triangleIndex. A body that simulates its
// only collider's shape directly comes without shape info. The -1 then makes Resolve fall back to
// that single child.
int ChildIndexOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    if (o->getUserIndex() != kTagBody || !info) return -1;
    return info->m_triangleIndex;
}

// Gathers every hit along a ray, in whatever order Bullet reports them; RaycastAll sorts them
// afterwards. needsCollision weeds out whole objects before the exact test, addSingleResult then
// filters the individual collider.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsWorld& w, QueryFilter f, const void* ignore) : world(w), filter(f), ignoreActor(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter, ignoreActor);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderProxy* p = world.Resolve(r.m_collisionObject, ChildIndexOf(r.m_collisionObject, r.m_localShapeInfo));
        // Returning the closest fraction unchanged drops this hit without shortening the ray, so
        // colliders behind it are still found.
        if (!p || !PhysicsWorld::Passes(*p, filter)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_hitFraction, p->owner, n.normalized()});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;   // keep looking: every hit is collected
    }
    struct Hit {
        float fraction;
        Collider* collider;
        btVector3 normal;
    };
    const PhysicsWorld& world;
    QueryFilter filter;
    const void* ignoreActor;
    std::vector<Hit> hits;
};

// The nearest accepted hit. Lowering the closest fraction as hits are taken lets Bullet skip
// whatever lies behind; a hit turned down leaves it as it was. Among hits at the same fraction the
// first reported wins, as the stable sort of RaycastAll has it.
struct FirstRayCollector : btCollisionWorld::RayResultCallback {
    // The accept callback is kept by reference, so it must outlive the collector. RaycastFirst
    // guarantees that by using the collector within a single call.
    FirstRayCollector(const PhysicsWorld& w, QueryFilter f, const glm::vec3& o, const glm::vec3& d, float len,
                      const std::function<bool(const RaycastHit&)>& a)
        : world(w), filter(f), origin(o), dir(d), dist(len), accept(a) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter, nullptr);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The closest fraction starts at 1, so the strict comparison applies only once something
        // was found. Otherwise a hit exactly at the ray's end would be lost.
        if (found && !(r.m_hitFraction < m_closestHitFraction)) return m_closestHitFraction;
        ColliderProxy* p = world.Resolve(r.m_collisionObject, ChildIndexOf(r.m_collisionObject, r.m_localShapeInfo));
        if (!p || !PhysicsWorld::Passes(*p, filter)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        // The fraction runs from 0 to 1 along the clipped ray: 0.25 on a ray of 40 units is a
        // distance of 10.
        h.distance = r.m_hitFraction * dist;
        h.point = origin + dir * h.distance;
        h.normal = ToGlm(n.normalized());
        h.collider = p->owner;
        // accept sees hits in Bullet's order, not by distance, and may approve one that a nearer
        // hit later replaces. It should therefore judge only the hit it is given.
        if (!accept(h)) return m_closestHitFraction;
        best = h;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
    const PhysicsWorld& world;
    QueryFilter filter;
    glm::vec3 origin, dir;
    float dist;
    const std::function<bool(const RaycastHit&)>& accept;
    RaycastHit best;
    bool found = false;
};

// Keeps the nearest surface that blocks a moving convex shape. The direction is the sweep's full
// displacement, used to tell surfaces that face the motion from those that do not.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const PhysicsWorld& w, QueryFilter f, const void* ignore, const btVector3& dir)
        : world(w), filter(f), ignoreActor(ignore), direction(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter, ignoreActor);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderProxy* p = world.Resolve(r.m_hitCollisionObject, ChildIndexOf(r.m_hitCollisionObject, r.m_localShapeInfo));
        if (!p || !PhysicsWorld::Passes(*p, filter)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A vanishing normal cannot be normalised and says nothing about which way the surface
        // faces, so the hit is dropped.
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Only surfaces met head-on stop a sweep: one we slide along or move away from does not.
        if (direction.length2() > 0 && n.dot(direction) > -1e-3f) return m_closestHitFraction;
        // The test for a missing collider lets in a first hit at fraction 1, which is not below
        // the starting value.
        if (r.m_hitFraction < m_closestHitFraction || !collider) {
            m_closestHitFraction = r.m_hitFraction;
            collider = p->owner;
            normal = n;
            // Bullet gives the hit point of a convex sweep in world space in spite of the member's
            // name, so it needs no transform.
            point = r.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }
    const PhysicsWorld& world;
    QueryFilter filter;
    const void* ignoreActor;
    btVector3 direction;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// Collects the contact points between a probe shape and the world. One collider may appear several
// times, once per contact point; Overlap merges these while Penetrations keeps them.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsWorld& w, QueryFilter f, const btCollisionObject* probe, const void* ignore)
        : world(w), filter(f), probe(probe), ignoreActor(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != probe && ObjectMayPass(o, filter, ignoreActor);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points where the shapes are close but still apart. Those have a
        // positive distance; exactly zero counts as touching.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may hand over the pair in either order, so the probe's side is found by address.
        // The index, normal and point below all depend on it.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = probeFirst ? index1 : index0;
        ColliderProxy* p = world.Resolve(other, other->getUserIndex() == kTagBody ? index : -1);
        if (!p || !PhysicsWorld::Passes(*p, filter)) return 0;
        // normalWorldOnB points from object 1 to object 0; we want it from the collider to the probe.
        const btVector3 n = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // The point lies on the collider's surface, and the depth is stored as a positive number:
        // a distance of -0.03 becomes 0.03. Moving the probe along the normal by that depth
        // resolves this contact.
        found.push_back({p->owner, ToGlm(n), ToGlm(probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA()),
                         -cp.getDistance()});
        return 0;
    }
    const PhysicsWorld& world;
    QueryFilter filter;
    const btCollisionObject* probe;
    const void* ignoreActor;
    std::vector<PhysicsWorld::Penetration> found;
};

// Sorting makes the result independent of the order of contacts. It also has to come first because
// std::unique removes only neighbouring duplicates.
void SortByRegistration(std::vector<Collider*>& out) {
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->physicsId() < b->physicsId(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// Takes the first entry of the sorted list. On a miss, hit is left untouched.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           QueryFilter filter) const {
    auto all = RaycastAll(origin, direction, maxDistance, filter);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 QueryFilter filter) const {
    return RaycastAll(origin, direction, maxDistance, filter, nullptr);
}

// The direction need not be a unit vector: (0, 0, 5) with a maxDistance of 10 reaches 10 units,
// not 50. A direction of almost no length yields no hits, which also avoids dividing by zero.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 QueryFilter filter, const void* ignoreActor) const {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (len < 1e-8f) return out;
    const glm::vec3 dir = direction / len;
    const float dist = Clip(maxDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    RayCollector cb(*this, filter, ignoreActor);
    dynamics_->rayTest(from, to, cb);
    // A stable sort keeps hits at equal fractions in the order Bullet reported them, the order
    // RaycastFirst relies on for ties.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    for (auto& h : cb.hits) {
        RaycastHit r;
        r.distance = h.fraction * dist;
        r.point = origin + dir * r.distance;
        r.normal = ToGlm(h.normal);
        r.collider = h.collider;
        out.push_back(r);
    }
    return out;
}

// Finds the nearest hit that accept approves without building and sorting a list of all hits. On a
// miss, hit is left untouched.
bool PhysicsWorld::RaycastFirst(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                                QueryFilter filter, const std::function<bool(const RaycastHit&)>& accept) const {
    const float len = glm::length(direction);
    if (len < 1e-8f) return false;
    const glm::vec3 dir = direction / len;
    const float dist = Clip(maxDistance);
    FirstRayCollector cb(*this, filter, origin, dir, dist, accept);
    dynamics_->rayTest(ToBt(origin), ToBt(origin + dir * dist), cb);
    if (!cb.found) return false;
    hit = cb.best;
    return true;
}

void PhysicsWorld::Overlap(const btCollisionShape& shape, const glm::vec3& pos, const glm::quat& rot, QueryFilter filter,
                           std::vector<Collider*>& out) const {
    // The probe is a temporary object that is never added to the world; it merely borrows the
    // shape, which must live until contactTest returns. The cast is needed because Bullet takes a
    // non-const pointer.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(ToBt(pos, rot));
    OverlapCollector cb(*this, filter, &probe, nullptr);
    dynamics_->contactTest(&probe, cb);
    for (auto& f : cb.found) out.push_back(f.collider);
    SortByRegistration(out);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, QueryFilter filter) const {
    std::vector<Collider*> out;
    // A zero or negative radius is raised to a tiny sphere, so the query acts almost like a point
    // test.
    btSphereShape shape(std::max(radius, 1e-4f));
    Overlap(shape, center, glm::quat(1, 0, 0, 0), filter, out);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                                QueryFilter filter) const {
    std::vector<Collider*> out;
    const glm::vec3 h = glm::max(glm::abs(halfExtents), glm::vec3(1e-4f));
    btBoxShape shape(ToBt(h));
    // The margin is a quarter of the smallest half extent, at most 0.04, as MakeShape does for box
    // colliders. Half extents of (1, 0.1, 1) give 0.025, so the margin never swallows a thin box.
    shape.setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.25f));
    Overlap(shape, center, rotation, filter, out);
    return out;
}

// Moves the shape from one position to the other without turning it. Both hit and fraction are
// written only when it returns true.
bool PhysicsWorld::Sweep(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to, const glm::quat& rot,
                         QueryFilter filter, const void* ignoreActor, RaycastHit& hit, float& fraction) const {
    const glm::vec3 delta = to - from;
    // The squared length is compared, so a move shorter than 1e-7 counts as no move and hits
    // nothing.
    if (glm::dot(delta, delta) < 1e-14f) return false;
    SweepCollector cb(*this, filter, ignoreActor, ToBt(delta));
    const btQuaternion q = ToBt(rot);
    dynamics_->convexSweepTest(&shape, btTransform(q, ToBt(from)), btTransform(q, ToBt(to)), cb, 0.0f);
    if (!cb.collider) return false;
    fraction = cb.m_closestHitFraction;
    hit.collider = cb.collider;
    hit.normal = ToGlm(cb.normal);
    hit.point = ToGlm(cb.point);
    // This is how far the shape travels before contact, not the distance to the contact point:
    // fraction 0.3 of a 2 unit move gives 0.6.
    hit.distance = fraction * glm::length(delta);
    return true;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                              float maxDistance, QueryFilter filter) const {
    const float len = glm::length(direction);
    if (len < 1e-8f) return false;
    const glm::vec3 dir = direction / len;
    btSphereShape shape(std::max(radius, 1e-4f));
    float f = 0.0f;
    return Sweep(shape, origin, origin + dir * Clip(maxDistance), glm::quat(1, 0, 0, 0), filter, nullptr, hit, f);
}

bool PhysicsWorld::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius, const glm::vec3& direction,
                               RaycastHit& hit, float maxDistance, QueryFilter filter) const {
    const float len = glm::length(direction);
    if (len < 1e-8f) return false;
    const glm::vec3 dir = direction / len;
    // The two points are the centres of the end spheres, and Bullet's capsule height is likewise
    // the length between them. Points at y 0.5 and 1.5 with radius 0.5 give a height of 1, a
    // middle at y 1 and an overall length of 2.
    const glm::vec3 axis = point2 - point1;
    const float axisLen = glm::length(axis);
    // A capsule along y, turned onto the axis between the two end spheres.
    glm::quat rot(1, 0, 0, 0);
    // When the points coincide the capsule is a sphere, so the identity rotation will do and the
    // division by a zero length is avoided.
    if (axisLen > 1e-6f) rot = glm::rotation(glm::vec3(0, 1, 0), axis / axisLen);
    btCapsuleShape shape(std::max(radius, 1e-4f), axisLen);
    const glm::vec3 mid = (point1 + point2) * 0.5f;
    float f = 0.0f;
    return Sweep(shape, mid, mid + dir * Clip(maxDistance), rot, filter, nullptr, hit, f);
}

// Unlike Overlap, this returns each contact point with its normal and depth, neither merged nor
// sorted. ignoreActor lets a moving object leave out its own parts.
std::vector<PhysicsWorld::Penetration> PhysicsWorld::Penetrations(const btConvexShape& shape, const glm::vec3& pos,
                                                                  const glm::quat& rot, const void* ignoreActor) const {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(ToBt(pos, rot));
    OverlapCollector cb(*this, QueryFilter{}, &probe, ignoreActor);
    dynamics_->contactTest(&probe, cb);
    // The vector is a member of a local object, which the language does not move out of by itself,
    // so without std::move it would be copied.
    return std::move(cb.found);
}

}  // namespace sk
