#pragma once
// A world with the physics system and helpers to lay out boxes, bodies and capsules. Every frame
// is 0.02 s, so each frame runs exactly one fixed step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Counts what an object hears; also as a disabled component (events reach those too).
class EventLog : public sk::Component {
public:
    int enter = 0, stay = 0, exit = 0, collisions = 0;
    std::vector<std::string> log;   // "enter Name", "stay Name", "exit Name", "hit Name"
    sk::Collision last;
    std::function<void(sk::Collider&)> onEnter;

    void OnTriggerEnter(sk::Collider& c) override {
        ++enter;
        log.push_back("enter " + c.name());
        if (onEnter) onEnter(c);
    }
    void OnTriggerStay(sk::Collider& c) override {
        ++stay;
        log.push_back("stay " + c.name());
    }
    void OnTriggerExit(sk::Collider& c) override {
        ++exit;
        log.push_back("exit " + c.name());
    }
    void OnCollisionEnter(sk::Collision& c) override {
        ++collisions;
        log.push_back("hit " + c.gameObject->name);
        last = c;
    }
};

constexpr float kStep = 0.02f;

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : physics(world.AddSystem<sk::PhysicsWorld>()) {}

    sk::GameObject* Object(const std::string& name, const glm::vec3& pos, sk::Transform* parent = nullptr) {
        sk::GameObject* o = world.CreateObject(name, parent);
        if (parent)
            o->transform.localPosition = pos;
        else
            o->transform.SetPosition(pos);
        return o;
    }
    // A box collider of full size `size` centred at `pos`.
    sk::BoxCollider* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size, bool trigger = false) {
        auto* b = Object(name, pos)->AddComponent<sk::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // A floor whose top is at y = `top`.
    sk::BoxCollider* Floor(float top = 0.0f, glm::vec3 size = {100.0f, 1.0f, 100.0f}, glm::vec3 at = {0, 0, 0}) {
        return Box("Floor", at + glm::vec3(0.0f, top - size.y * 0.5f, 0.0f), size);
    }
    sk::Rigidbody* Ball(const std::string& name, const glm::vec3& pos, float radius = 0.5f, bool gravity = true) {
        sk::GameObject* o = Object(name, pos);
        o->AddComponent<sk::SphereCollider>()->radius = radius;
        auto* rb = o->AddComponent<sk::Rigidbody>();
        rb->useGravity = gravity;
        return rb;
    }
    // An upright character capsule 2 high, radius 0.5, its feet at `feet`.
    sk::CharacterController* Capsule(const std::string& name, const glm::vec3& feet) {
        auto* cc = Object(name, feet + glm::vec3(0.0f, 1.0f, 0.0f))->AddComponent<sk::CharacterController>();
        cc->height = 2.0f;
        cc->radius = 0.5f;
        return cc;
    }
    EventLog* Log(sk::GameObject* o) { return o->AddComponent<EventLog>(); }
    void Steps(int n) { world.RunFrames(n, kStep); }
    // Moves the capsule by `perFrame` each frame, n frames (one fixed step each).
    void Drive(sk::CharacterController* cc, const glm::vec3& perFrame, int n) {
        for (int i = 0; i < n; ++i) {
            cc->Move(perFrame);
            Steps(1);
        }
    }
    static float Feet(const sk::CharacterController* cc) { return cc->WorldCenter().y - cc->WorldHeight() * 0.5f; }

    sk::World world;
    sk::PhysicsWorld& physics;
};

}  // namespace physics_test
