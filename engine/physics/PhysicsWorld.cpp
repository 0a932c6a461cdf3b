#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"

namespace sk {

namespace {

const void* ActorOf(const btCollisionObject* o) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kTagCollider) return static_cast<const ColliderProxy*>(o->getUserPointer())->actor;
    if (o->getUserIndex() == kTagBody) return static_cast<const BodyProxy*>(o->getUserPointer())->owner;
    return nullptr;
}

// The layer of the object a Bullet object stands for (a body: the body's own object), as it was
// noted just before the step (StepLayer); no game code runs between that and the pair tests.
int LayerOf(const btCollisionObject* o) { return o ? o->getUserIndex2() : 0; }

// Notes an object's layer on its Bullet object for the pair tests of the coming step, which then
// need not reach through the proxy to the game object for every pair.
void StepLayer(btCollisionObject& o, const GameObject& owner) {
    if (o.getUserIndex2() != owner.layer) o.setUserIndex2(owner.layer);
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// Broadphase pairing: the group masks, and never two parts moved by the same body or capsule (a
// character's own trigger volumes do not see its own capsule).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const void* actA = ActorOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const void* actB = ActorOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        return !(actA && actA == actB);
    }
};

// The narrow phase, skipping the contact tests of pairs whose layers ignore each other. Such pairs
// stay in the broadphase with their (empty) contact cache, exactly as other pairs come and go:
// dropping them there would reorder the contacts the solver works through and so change every
// body's path by rounding, where skipping the test changes nothing but the work done.
struct LayerDispatcher : btCollisionDispatcher {
    explicit LayerDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&LayerDispatcher::NearCallback);
    }
    const uint32_t* layerIgnores = nullptr;
    bool anyLayerIgnored = false;
    btManifoldArray manifolds;

    bool Ignored(const btCollisionObject* a, const btCollisionObject* b) const {
        if (!anyLayerIgnored) return false;
        const int la = LayerOf(a), lb = LayerOf(b);
        return ValidLayer(la) && ValidLayer(lb) && (layerIgnores[la] & (1u << lb)) != 0;
    }

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
        auto& self = static_cast<LayerDispatcher&>(base);
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!self.Ignored(o0, o1)) return defaultNearCallback(pair, base, info);
        if (!self.needsCollision(o0, o1)) return;
        // The pair's contact cache is made as the full test would make it, and kept empty.
        if (!pair.m_algorithm) {
            btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
            btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
            pair.m_algorithm = self.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        if (!pair.m_algorithm) return;
        self.manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(self.manifolds);
        for (int i = 0; i < self.manifolds.size(); ++i)
            if (self.manifolds[i]->getNumContacts() > 0) self.manifolds[i]->clearManifold();
    }
};

// Whether a transform still sits under the same chain of parents.
bool SameAncestors(const Transform& t, const std::vector<const Transform*>& chain) {
    size_t i = 0;
    for (const Transform* a = t.parent(); a; a = a->parent(), ++i)
        if (i >= chain.size() || chain[i] != a) return false;
    return i == chain.size();
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d) {
    switch (d.kind) {
        case ShapeKind::Box: {
            const glm::vec3 h = glm::max(d.halfExtents, glm::vec3(1e-4f));
            auto s = std::make_unique<btBoxShape>(ToBt(h));
            s->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.25f));
            return s;
        }
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
        case ShapeKind::Capsule: {
            const float r = std::max(d.radius, 1e-4f);
            const float cyl = std::max(d.height - 2.0f * r, 0.0f);
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
    }
    return nullptr;
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() { Init(); }

PhysicsWorld::PhysicsWorld(World& world) {
    Init();
    Adopt(world);
}

void PhysicsWorld::Init() {
    // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, all written
    // through when made (4 MB resident); a level keeps far fewer pairs at once, and a full pool
    // takes more from the heap rather than failing.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    auto dispatcher = std::make_unique<LayerDispatcher>(config_.get());
    dispatcher->layerIgnores = layerIgnores_;
    dispatcher_ = std::move(dispatcher);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Resting colliders keep their bounds until we move them ourselves.
    dynamics_->setForceUpdateAllAabbs(false);
    pairFilter_ = std::make_unique<PairFilter>();
    dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    events_ = std::make_unique<PhysicsEvents>();
}

PhysicsWorld::~PhysicsWorld() {
    while (!colliders_.empty()) Unregister(*colliders_.back());
    while (!bodies_.empty()) Unregister(*bodies_.back());
}

void PhysicsWorld::Adopt(World& world) {
    world_ = &world;
    adopted_ = true;
    for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>())
        if (rb->isActiveAndEnabled()) Register(*rb);
    for (Collider* c : world.FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) Register(*c);
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    dynamics_->setGravity(ToBt(g));
    for (Rigidbody* rb : bodies_)
        if (rb->proxy_->gravity && !rb->proxy_->kinematic) rb->proxy_->body->setGravity(ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b) || GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        layerIgnores_[a] |= 1u << b;
        layerIgnores_[b] |= 1u << a;
    } else {
        layerIgnores_[a] &= ~(1u << b);
        layerIgnores_[b] &= ~(1u << a);
    }
    // Takes effect from the next step; the pairs themselves stay, so nothing else changes.
    static_cast<LayerDispatcher&>(*dispatcher_).anyLayerIgnored =
        std::any_of(std::begin(layerIgnores_), std::end(layerIgnores_), [](uint32_t m) { return m != 0; });
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && (layerIgnores_[a] & (1u << b)) != 0;
}

// ---- registration --------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    c.id_ = nextId_++;
    c.proxy_ = std::make_unique<ColliderProxy>();
    c.proxy_->owner = &c;
    c.proxy_->id = c.id_;
    c.proxy_->isCapsule = dynamic_cast<CharacterController*>(&c) != nullptr;
    colliders_.push_back(&c);
    Home(*c.proxy_);
    // The colliders under a capsule now move with it.
    if (dynamic_cast<CharacterController*>(&c)) RehomeSubtree(c.gameObject());
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.physics_ != this) return;
    Unhome(*c.proxy_);
    events_->Forget(c.id_);
    std::erase(colliders_, &c);
    c.proxy_.reset();
    c.physics_ = nullptr;
    if (dynamic_cast<CharacterController*>(&c) && c.gameObject().Alive() && !c.gameObject().destroying())
        RehomeSubtree(c.gameObject());
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.physics_) return;
    rb.physics_ = this;
    rb.proxy_ = std::make_unique<BodyProxy>();
    BodyProxy& b = *rb.proxy_;
    b.owner = &rb;
    b.id = nextId_++;
    b.placeholder = std::make_unique<btSphereShape>(0.05f);
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kTagBody);
    b.body->setWorldTransform(BodyFrame(b));
    bodies_.push_back(&rb);
    RehomeSubtree(rb.gameObject());
    if (!b.inBullet) RebuildBody(b);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb.physics_ != this) return;
    BodyProxy& b = *rb.proxy_;
    if (b.inBullet) dynamics_->removeRigidBody(b.body.get());
    for (ColliderProxy* child : b.children) {
        child->body = nullptr;
        child->childIndex = -1;
    }
    b.children.clear();
    std::erase(bodies_, &rb);
    rb.proxy_.reset();
    rb.physics_ = nullptr;
    // Colliders that belonged to it (now loose) fall to the next body up, or stand alone.
    for (Collider* c : colliders_)
        if (c->proxy_->attached == &rb) Home(*c->proxy_);
}

void PhysicsWorld::RehomeSubtree(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->physics_ == this) Home(*c->proxy_);
}

void PhysicsWorld::Home(ColliderProxy& p) {
    Unhome(p);
    Collider& c = *p.owner;
    auto* self = dynamic_cast<CharacterController*>(&c);
    p.attached = nullptr;
    p.capsule = self;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        for (auto& comp : o.components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->physics_ == this) {
                p.attached = rb;
                break;
            }
        }
        if (p.attached) break;
        if (!p.capsule)
            for (auto& comp : o.components())
                if (auto* cc = dynamic_cast<CharacterController*>(comp.get()); cc && cc->physics_ == this) {
                    p.capsule = cc;
                    break;
                }
        if (p.capsule) break;
    }
    if (self) p.capsule = self;
    p.trigger = c.isTrigger && !self;
    p.actor = self ? static_cast<const void*>(self)
              : p.attached ? static_cast<const void*>(p.attached)
                           : static_cast<const void*>(p.capsule);
    p.ancestors.clear();
    for (const Transform* t = c.transform().parent(); t; t = t->parent()) p.ancestors.push_back(t);
    BuildShape(p);

    if (!p.trigger && !self && p.attached) {
        BodyProxy& b = *p.attached->proxy_;
        b.children.push_back(&p);
        p.body = &b;
        RebuildBody(b);
        return;
    }
    int flags = 0;
    if (self || (!p.trigger && p.capsule)) {
        p.group = kGroupCharacter;
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    } else if (p.trigger) {
        p.group = p.actor ? kGroupMovingTrigger : kGroupStaticTrigger;
        flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (p.actor ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    } else {
        p.group = kGroupStatic;
        flags = btCollisionObject::CF_STATIC_OBJECT;
    }
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape.get());
    p.object->setCollisionFlags(flags);
    p.object->setUserPointer(&p);
    p.object->setUserIndex(kTagCollider);
    // Static solids rest (their bounds are refreshed when we move them); triggers and moving
    // pieces stay awake so that a resting body still meets them.
    p.object->forceActivationState(p.actor || p.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    glm::vec3 pos;
    glm::quat rot;
    ShapePose(p, pos, rot);
    p.pos = pos;
    p.rot = rot;
    p.posed = true;
    p.object->setWorldTransform(ToBt(pos, rot));
    dynamics_->addCollisionObject(p.object.get(), p.group, MaskFor(p.group));
    p.inBullet = true;
}

void PhysicsWorld::WakeBodiesAround(const btCollisionObject& obj) {
    const btBroadphaseProxy* handle = obj.getBroadphaseHandle();
    if (!handle) return;
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o != self && o->getUserIndex() == kTagBody && !o->isStaticOrKinematicObject() && !o->isActive())
                o->activate(true);
            return true;
        }
    } waker;
    waker.self = &obj;
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(handle->m_aabbMin - margin, handle->m_aabbMax + margin, waker);
}

void PhysicsWorld::Unhome(ColliderProxy& p) {
    if (p.inBullet) {
        // Bodies resting on a solid that goes away fall again.
        if (!p.trigger) WakeBodiesAround(*p.object);
        dynamics_->removeCollisionObject(p.object.get());
        p.inBullet = false;
    }
    p.object.reset();
    if (p.body) {
        BodyProxy& b = *p.body;
        std::erase(b.children, &p);
        p.body = nullptr;
        p.childIndex = -1;
        RebuildBody(b);   // before the shape goes: the compound must not keep it
    }
}

void PhysicsWorld::BuildShape(ColliderProxy& p) {
    p.poseSettled = false;   // the shape's offset is part of its pose
    p.desc = p.owner->Describe(p.owner->transform().lossyScale());
    p.shape = MakeShape(p.desc);
    p.shape->setUserPointer(&p);
}

void PhysicsWorld::ShapePose(const ColliderProxy& p, glm::vec3& pos, glm::quat& rot) {
    const Transform& t = p.owner->transform();
    const glm::quat r = t.rotation();
    pos = t.position() + r * p.desc.offset;
    // The character capsule stays upright whatever its object's rotation.
    rot = p.isCapsule ? glm::quat(1, 0, 0, 0) : r;
}

// ---- per-step synchronisation ----------------------------------------------------------------------

void PhysicsWorld::Place(ColliderProxy& p, const glm::vec3& pos, const glm::quat& rot) {
    if (!p.inBullet) return;
    if (p.posed && Near(pos, p.pos) && Near(rot, p.rot)) return;
    p.pos = pos;
    p.rot = rot;
    p.posed = true;
    // Bodies resting against a solid that moves away, or that it moves onto, wake up.
    const bool solid = !p.trigger && p.group != kGroupCharacter;
    if (solid) WakeBodiesAround(*p.object);
    p.object->setWorldTransform(ToBt(pos, rot));
    // A static solid that has been moved once counts as awake from then on.
    if (p.object->getActivationState() == ISLAND_SLEEPING) p.object->forceActivationState(ACTIVE_TAG);
    dynamics_->updateSingleAabb(p.object.get());
    if (solid) WakeBodiesAround(*p.object);
}

namespace {

bool Same(const glm::vec3& a, const glm::vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const glm::quat& a, const glm::quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Whether the local values along the collider's parent chain are the ones recorded.
bool PoseInputsUnchanged(const ColliderProxy& p) {
    size_t i = 0;
    for (const Transform* t = &p.owner->transform(); t; t = t->parent(), ++i) {
        if (i >= p.poseInputs.size()) return false;
        const ColliderProxy::PoseInput& in = p.poseInputs[i];
        if (!Same(t->localPosition, in.position) || !Same(t->localRotation, in.rotation) || !Same(t->localScale, in.scale))
            return false;
    }
    return i == p.poseInputs.size();
}

void RecordPoseInputs(ColliderProxy& p) {
    p.poseInputs.clear();
    for (const Transform* t = &p.owner->transform(); t; t = t->parent())
        p.poseInputs.push_back({t->localPosition, t->localRotation, t->localScale});
}

}  // namespace

void PhysicsWorld::SyncStandalonePose(ColliderProxy& p) {
    // Most colliders stand still: when the inputs of the pose are the ones of the last step that
    // found it in place, and nothing has placed it since, working it out again would give the same
    // pose and Place would leave it as it is.
    if (p.poseSettled && p.inBullet && p.posed && Same(p.pos, p.poseCheckedPos) && Same(p.rot, p.poseCheckedRot) &&
        PoseInputsUnchanged(p))
        return;
    glm::vec3 pos;
    glm::quat rot;
    ShapePose(p, pos, rot);
    Place(p, pos, rot);
    p.poseSettled = p.inBullet && p.posed && Near(pos, p.pos) && Near(rot, p.rot);
    if (p.poseSettled) {
        RecordPoseInputs(p);
        p.poseCheckedPos = p.pos;
        p.poseCheckedRot = p.rot;
    }
}

void PhysicsWorld::SyncChildPose(ColliderProxy& p) {
    BodyProxy& b = *p.body;
    glm::vec3 pos;
    glm::quat rot;
    ShapePose(p, pos, rot);
    const btTransform local = BodyFrame(b).inverse() * ToBt(pos, rot);
    const glm::vec3 lp = ToGlm(local.getOrigin());
    const glm::quat lr = ToGlm(local.getRotation());
    if (Near(lp, p.pos) && Near(lr, p.rot)) return;
    p.pos = lp;
    p.rot = lr;
    if (b.direct)
        RebuildBody(b);   // no longer centred: it needs the compound
    else
        b.compound->updateChildTransform(p.childIndex, local, true);
}

void PhysicsWorld::SyncStructure() {
    // Homing can re-home others (a capsule's subtree), so walk a copy.
    const std::vector<Collider*> all = colliders_;
    for (Collider* c : all) {
        if (c->physics_ != this) continue;
        ColliderProxy& p = *c->proxy_;
        const bool trigger = c->isTrigger && !p.isCapsule;
        if (!SameAncestors(c->transform(), p.ancestors) || trigger != p.trigger ||
            !(c->Describe(c->transform().lossyScale()) == p.desc))
            Home(p);
    }
}

void PhysicsWorld::SyncTransforms() {
    SyncStructure();
    for (Collider* c : colliders_) {
        ColliderProxy& p = *c->proxy_;
        if (p.inBullet) SyncStandalonePose(p);
    }
    for (Rigidbody* rb : bodies_) {
        BodyProxy& b = *rb->proxy_;
        const Transform& t = rb->transform();
        if (!b.written || !Near(t.position(), b.writtenPos) || !Near(t.rotation(), b.writtenRot)) {
            b.body->setWorldTransform(BodyFrame(b));
            dynamics_->updateSingleAabb(b.body.get());
        }
    }
}

void PhysicsWorld::FixedStep(World& world, float dt) {
    if (!adopted_) Adopt(world);
    world_ = &world;
    SyncStructure();
    for (Collider* c : colliders_) {
        ColliderProxy& p = *c->proxy_;
        if (p.inBullet) {
            SyncStandalonePose(p);
            StepLayer(*p.object, c->gameObject());
        } else if (p.body) {
            SyncChildPose(p);
        }
    }
    for (Rigidbody* rb : bodies_) {
        SyncBodyBefore(*rb->proxy_, dt);
        StepLayer(*rb->proxy_->body, rb->gameObject());
    }
    dynamics_->stepSimulation(dt, 0, dt);
    for (Rigidbody* rb : bodies_) SyncBodyAfter(*rb->proxy_);
    // Volumes carried by bodies follow them at once, so queries after the step see them in place.
    for (Collider* c : colliders_) {
        ColliderProxy& p = *c->proxy_;
        if (p.inBullet && p.attached) SyncStandalonePose(p);
    }
    ++steps_;
    events_->Collect(*this);
    events_->Dispatch(*this);
}

// ---- lookups -------------------------------------------------------------------------------------------

ColliderProxy* PhysicsWorld::Resolve(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kTagCollider) return static_cast<ColliderProxy*>(obj->getUserPointer());
    if (obj->getUserIndex() == kTagBody) {
        const auto* b = static_cast<const BodyProxy*>(obj->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
        if (b->children.size() == 1) return b->children[0];
    }
    return nullptr;
}

Collider* PhysicsWorld::FindCollider(uint64_t id) const {
    // Registration order is id order.
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), id,
                               [](const Collider* c, uint64_t v) { return c->id_ < v; });
    return it != colliders_.end() && (*it)->id_ == id ? *it : nullptr;
}

bool PhysicsWorld::Passes(const ColliderProxy& p, const QueryFilter& filter) {
    if (p.trigger && filter.triggers == QueryTriggers::Ignore) return false;
    const int layer = p.owner->gameObject().layer;
    return layer < 0 || layer > 31 || (filter.layerMask & (1u << layer)) != 0;
}

}  // namespace sk
