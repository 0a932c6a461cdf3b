/*
 * Turns what touched during a physics step into calls on components: trigger enter, stay and exit,
 * and collision enter. Collect gathers touching pairs from Bullet's manifolds and from the
 * character capsules' moves, compares them with the pairs kept from the step before, and queues
 * events. Dispatch then empties the queues into the handlers, triggers first, telling both sides
 * of each pair. The kept pair lists must stay sorted and free of duplicates, because the
 * comparison walks and searches them in order. Collect clears both queues first, so events have to
 * be dispatched before the next Collect or they are lost.
 */
#include "engine/physics/PhysicsEvents.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sk {

namespace {

// A solid pair starts touching at this separation or closer; once touching it lasts while Bullet
// keeps any contact point (a resting body does not flicker in and out of contact).
constexpr float kTouchDistance = 0.01f;

// The order of the cases matters: a character controller reports the velocity of its own last Move
// even when it also belongs to a body. For a body the stored pre-step value is used, since the
// solver has already changed the current one by the time contacts are read.
glm::vec3 VelocityOf(const Collider& c) {
    const ColliderProxy* p = c.proxy();
    if (!p) return glm::vec3(0.0f);
    if (auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
    if (p->attached && p->attached->proxy()) return p->attached->proxy()->preStepVelocity;
    if (p->capsule) return p->capsule->velocity();
    return glm::vec3(0.0f);
}

// The objects that hear about a collider's contacts: its own, and the one carrying its body.
struct Listeners {
    GameObject* objects[2];
    int count = 1;
    explicit Listeners(Collider& c) : objects{&c.gameObject(), nullptr} {
        // The body's object is added only when it differs from the collider's own, so a collider
        // sitting beside its Rigidbody is told once, not twice.
        if (const ColliderProxy* p = c.proxy(); p && p->attached && &p->attached->gameObject() != &c.gameObject())
            objects[count++] = &p->attached->gameObject();
    }
    GameObject* const* begin() const { return objects; }
    GameObject* const* end() const { return objects + count; }
};

bool Registered(const Collider* c) { return c && c->physicsWorld() != nullptr; }

}  // namespace

// Drops the pairs without queuing an Exit. Erasing keeps the remaining order, so both lists stay
// sorted for the next Collect.
void PhysicsEvents::Forget(uint64_t id) {
    auto involves = [id](const Pair& p) { return p.a == id || p.b == id; };
    std::erase_if(triggers_, involves);
    std::erase_if(contacts_, involves);
}

void PhysicsEvents::Collect(PhysicsWorld& world) {
    triggerEvents_.clear();
    collisionEvents_.clear();

    // The buffers of the last step are reused (this runs every step with hundreds of pairs).
    std::vector<Pair>& overlaps = spareOverlaps_;
    overlaps.clear();
    std::vector<Touch>& touches = touches_;
    touches.clear();

    btDispatcher* dispatcher = world.bullet().getDispatcher();
    for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            // The index goes along with the body because a compound body carries several
            // colliders, and the contact belongs to just one of them.
            ColliderProxy* p0 = world.Resolve(m->getBody0(), cp.m_index0);
            ColliderProxy* p1 = world.Resolve(m->getBody1(), cp.m_index1);
            // Skips points with an unknown side, a collider against itself, and two colliders of
            // the same actor, which must not report each other.
            if (!p0 || !p1 || p0 == p1 || (p0->actor && p0->actor == p1->actor)) continue;
            if (p0->trigger || p1->trigger) {
                // Bullet also keeps points for shapes that are close but still apart; a trigger
                // counts only real overlap, so a distance of 0.004 is ignored here.
                if (cp.getDistance() <= 0.0f) {
                    // The smaller id always goes first, so ids 7 and 3 give the pair 3, 7
                    // whichever body Bullet lists first. Without this the same pair could look new
                    // on the next step.
                    const bool straight = p0->id < p1->id;
                    const Pair pair{straight ? p0->id : p1->id, straight ? p1->id : p0->id,
                                    straight ? p0->owner : p1->owner, straight ? p1->owner : p0->owner};
                    // The points of one manifold mostly name the same pair: keep one of a run.
                    if (overlaps.empty() || !(overlaps.back() == pair)) overlaps.push_back(pair);
                }
                continue;
            }
            Contact c;
            const bool straight = p0->id < p1->id;
            c.key = {std::min(p0->id, p1->id), std::max(p0->id, p1->id)};
            c.ca = straight ? p0->owner : p1->owner;
            c.cb = straight ? p1->owner : p0->owner;
            // normalWorldOnB points from body 1 towards body 0.
            c.normal = straight ? ToGlm(cp.m_normalWorldOnB) : -ToGlm(cp.m_normalWorldOnB);
            c.point = ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            c.separation = cp.getDistance();
            // Not certain: a new pair must still pass the distance test below.
            touches.push_back({c, false});
        }
    }

    // The capsules' contacts come from their moves since the last step; a capsule that did not move
    // keeps the contacts it had.
    for (Collider* col : world.colliders_) {
        if (!col->proxy()->isCapsule) continue;
        ColliderProxy& p = *col->proxy();
        if (p.movedSinceStep) {
            p.lasting.clear();
            for (auto& k : p.pending) p.lasting.push_back(k.otherId);
            std::sort(p.lasting.begin(), p.lasting.end());
            p.lasting.erase(std::unique(p.lasting.begin(), p.lasting.end()), p.lasting.end());
        }
        for (uint64_t other : p.lasting) {
            Collider* oc = world.FindCollider(other);
            if (!oc) continue;
            Contact c;
            const bool straight = p.id < other;
            c.key = {std::min(p.id, other), std::max(p.id, other)};
            c.ca = straight ? col : oc;
            c.cb = straight ? oc : col;
            // The first recorded touch with this collider supplies the point and normal. Normals
            // are stored pointing towards side a, so it is turned round when the capsule has the
            // larger id and is side b.
            for (auto& k : p.pending)
                if (k.otherId == other) {
                    c.point = k.point;
                    c.normal = straight ? k.normal : -k.normal;
                    break;
                }
            // Certain, because the move itself reported the touch and no separation is measured
            // for it; the distance test must not decide this pair.
            touches.push_back({c, true});
        }
        p.pending.clear();
        p.movedSinceStep = false;
    }

    // Trigger pairs against the last step.
    std::sort(overlaps.begin(), overlaps.end());
    overlaps.erase(std::unique(overlaps.begin(), overlaps.end()), overlaps.end());
    auto triggerEvent = [&](Kind kind, const Pair& pr) {
        Collider* a = pr.ca;
        Collider* b = pr.cb;
        if (a && b) triggerEvents_.push_back({kind, Ref<Collider>(a), Ref<Collider>(b)});
    };
    // Walks both sorted lists together. With 1-2 and 1-4 kept from the last step and 1-4 and 2-3
    // found now, it queues Exit for 1-2, Stay for 1-4 and Enter for 2-3.
    size_t i = 0, j = 0;
    while (i < overlaps.size() || j < triggers_.size()) {
        if (j == triggers_.size() || (i < overlaps.size() && overlaps[i] < triggers_[j])) {
            triggerEvent(Kind::Enter, overlaps[i++]);
        } else if (i == overlaps.size() || triggers_[j] < overlaps[i]) {
            triggerEvent(Kind::Exit, triggers_[j++]);
        } else {
            triggerEvent(Kind::Stay, overlaps[i]);
            ++i;
            ++j;
        }
    }
    triggers_.swap(overlaps);   // the old list becomes the next step's buffer

    // Solid pairs: one entry per pair, the deepest point first.
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        if (!(x.c.key == y.c.key)) return x.c.key < y.c.key;
        return x.c.separation < y.c.separation;
    });
    std::vector<Pair>& touching = spareTouching_;
    touching.clear();
    for (size_t k = 0; k < touches.size();) {
        size_t end = k;
        bool certain = false;
        while (end < touches.size() && touches[end].c.key == touches[k].c.key) certain |= touches[end++].certain;
        // The group's first entry is its deepest point, so testing its separation alone decides
        // for the whole pair.
        const Contact& c = touches[k].c;
        // The search works because touching is filled in key order before it is swapped into
        // contacts_.
        const bool before = std::binary_search(contacts_.begin(), contacts_.end(), c.key);
        if (before || certain || c.separation <= kTouchDistance) {
            touching.push_back(c.key);
            if (!before) {
                CollisionEvent e;
                e.a.Reset(c.ca);
                e.b.Reset(c.cb);
                for (size_t q = k; q < end; ++q)
                    e.points.push_back({touches[q].c.point, touches[q].c.normal, touches[q].c.separation});
                // Velocities are captured now, before any handler has a chance to change them.
                e.velocityA = VelocityOf(*c.ca);
                e.velocityB = VelocityOf(*c.cb);
                collisionEvents_.push_back(std::move(e));
            }
        }
        k = end;
    }
    // A pair that stopped touching simply drops out here; no event is queued for the end of a
    // solid contact.
    contacts_.swap(touching);
}

// Handlers may add or remove components, so the list is copied into Refs before any is called.
// Moving the spare buffer out means a nested call gets its own vector instead of overwriting this
// one.
std::vector<Ref<Component>> PhysicsEvents::Snapshot(GameObject& obj, Component::IdleHandler handler) {
    // The buffer of the last snapshot is reused: events come by the hundred every step.
    std::vector<Ref<Component>> out = std::move(spareSnapshot_);
    out.clear();
    // A component known to keep the do-nothing default for this event is left out: calling it
    // would change nothing.
    for (auto& c : obj.components())
        if (!c->Idle(handler)) out.emplace_back(c.get());
    return out;
}

// Keeps whichever buffer has the larger capacity, as nested deliveries can hand back several.
void PhysicsEvents::Recycle(std::vector<Ref<Component>>&& snapshot) {
    snapshot.clear();
    if (snapshot.capacity() > spareSnapshot_.capacity()) spareSnapshot_ = std::move(snapshot);
}

void PhysicsEvents::Deliver(PhysicsWorld&, Collider& self, Collider& other, Kind kind) {
    const Component::IdleHandler handler = kind == Kind::Enter  ? Component::kIdleTriggerEnter
                                           : kind == Kind::Stay ? Component::kIdleTriggerStay
                                                                : Component::kIdleTriggerExit;
    Ref<Collider> otherRef(&other);
    for (GameObject* obj : Listeners(self)) {
        std::vector<Ref<Component>> listening = Snapshot(*obj, handler);
        for (auto& ref : listening) {
            Component* c = ref.get();
            // Checked before every call, since an earlier handler may have destroyed this
            // component or the other collider.
            if (!c || !otherRef) continue;
            switch (kind) {
                case Kind::Enter: c->OnTriggerEnter(other); break;
                case Kind::Stay: c->OnTriggerStay(other); break;
                case Kind::Exit: c->OnTriggerExit(other); break;
            }
        }
        Recycle(std::move(listening));
    }
}

// Event data is stored as side a sees it; flip turns it round for side b. If a rests and b falls
// at (0, -3, 0), a is told a relative velocity of (0, -3, 0) and b is told (0, 3, 0).
void PhysicsEvents::DeliverCollision(PhysicsWorld&, Collider& self, Collider& other, const CollisionEvent& e, bool flip) {
    Collision col;
    col.collider = &other;
    col.gameObject = &other.gameObject();
    col.rigidbody = other.proxy() ? other.proxy()->attached : nullptr;
    col.thisCollider = &self;
    col.relativeVelocity = flip ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
    for (const EventPoint& p : e.points)
        col.contacts.push_back({p.point, flip ? -p.normal : p.normal, p.separation, &self, &other});
    if (!col.contacts.empty()) {
        // Collect sorted the points by separation, so the front one is the deepest.
        col.point = col.contacts.front().point;
        col.normal = col.contacts.front().normal;
    }
    Ref<Collider> otherRef(&other);
    for (GameObject* obj : Listeners(self)) {
        std::vector<Ref<Component>> listening = Snapshot(*obj, Component::kIdleCollisionEnter);
        for (auto& ref : listening) {
            Component* c = ref.get();
            if (c && otherRef) c->OnCollisionEnter(col);
        }
        Recycle(std::move(listening));
    }
}

void PhysicsEvents::Dispatch(PhysicsWorld& world) {
    // The queue is moved to a local first, so the loop does not walk a member that could change
    // while handlers run.
    auto events = std::move(triggerEvents_);
    triggerEvents_.clear();
    for (auto& e : events) {
        // A pair starts only while both are in the world; the second side still hears it when the
        // first side's handler switched something off.
        if (!Registered(e.a.get()) || !Registered(e.b.get())) continue;
        Deliver(world, *e.a, *e.b, e.kind);
        if (e.a && e.b) Deliver(world, *e.b, *e.a, e.kind);
    }
    auto collisions = std::move(collisionEvents_);
    collisionEvents_.clear();
    for (auto& e : collisions) {
        if (!Registered(e.a.get()) || !Registered(e.b.get())) continue;
        DeliverCollision(world, *e.a, *e.b, e, false);
        if (e.a && e.b) DeliverCollision(world, *e.b, *e.a, e, true);
    }
    // Their storage serves the next step.
    events.clear();
    // Swapped back only if the member is still empty, so events queued in the meantime are not
    // thrown away.
    if (triggerEvents_.empty()) triggerEvents_.swap(events);
    collisions.clear();
    if (collisionEvents_.empty()) collisionEvents_.swap(collisions);
}

}  // namespace sk
