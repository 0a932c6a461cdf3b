#pragma once
// What the physics world keeps for each registered collider and body: the Bullet objects and the
// values last synchronised from the scene (internal to the physics layer).

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ShapeDesc.h"

namespace sk {

class CharacterController;
class Collider;
class Rigidbody;
class Transform;
struct BodyProxy;

// Tags stored in btCollisionObject::getUserIndex() to tell what the user pointer is.
enum ProxyTag : int { kTagCollider = 1, kTagBody = 2 };

// Broadphase groups and who pairs with whom. Two static colliders never pair; a capsule only pairs
// with triggers and dynamic bodies (its solid contacts come from its own sweeps).
enum PhysicsGroup : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupKinematic = 4,
    kGroupStaticTrigger = 8,
    kGroupMovingTrigger = 16,
    kGroupCharacter = 32,
    kGroupAll = 63,
};

// The groups each group pairs with (kept symmetric).
constexpr int MaskFor(int group) {
    switch (group) {
        case kGroupDynamic: return kGroupAll;
        case kGroupStatic: return kGroupDynamic | kGroupMovingTrigger;
        case kGroupKinematic: return kGroupDynamic | kGroupStaticTrigger | kGroupMovingTrigger;
        case kGroupStaticTrigger: return kGroupDynamic | kGroupKinematic | kGroupMovingTrigger | kGroupCharacter;
        case kGroupMovingTrigger: return kGroupAll;
        case kGroupCharacter: return kGroupDynamic | kGroupStaticTrigger | kGroupMovingTrigger;
        default: return 0;
    }
}

// A contact the character capsule made during a Move, reported at the next fixed step.
struct CapsuleContact {
    uint64_t otherId = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // from the other collider towards the capsule
};

struct ColliderProxy {
    Collider* owner = nullptr;
    uint64_t id = 0;
    bool isCapsule = false;                      // the owner is a character capsule
    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;   // standalone (not a compound child)
    bool inBullet = false;                       // `object` is in the Bullet world
    BodyProxy* body = nullptr;                   // the compound body holding this solid collider
    int childIndex = -1;
    Rigidbody* attached = nullptr;               // nearest registered body (triggers too)
    CharacterController* capsule = nullptr;      // nearest registered capsule when no body is nearer
    const void* actor = nullptr;                 // what moves it: body, capsule, or null (static)
    bool trigger = false;                        // isTrigger when it was homed
    int group = 0;
    std::vector<const Transform*> ancestors;     // parent chain when it was homed (re-parenting re-homes)
    glm::vec3 pos{0.0f};                         // world pose last given to `object` / relative pose in body
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    bool posed = false;
    // What the world pose was worked out from at the last step that found it in place: the local
    // values of the collider's object and of each parent up to the root. While none has changed
    // (and nothing else moved the object since) the pose is the same and the step skips it.
    struct PoseInput {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<PoseInput> poseInputs;
    glm::vec3 poseCheckedPos{0.0f};
    glm::quat poseCheckedRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool poseSettled = false;
    // Character capsule only.
    std::vector<CapsuleContact> pending;         // contacts of the moves since the last fixed step
    std::vector<uint64_t> lasting;               // contacts counted at the last fixed step (sorted)
    bool movedSinceStep = false;
};

struct BodyProxy {
    Rigidbody* owner = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // keeps a body without solid colliders valid
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;        // by compound child index
    bool inBullet = false;
    bool direct = false;                         // simulates its only collider's shape, not the compound
    // Configuration last applied.
    float mass = -1.0f;
    bool kinematic = false;
    bool gravity = true;
    uint32_t constraints = 0;
    glm::vec3 centerOfMass{0.0f};
    // Pose of the object as last written by the simulation (a different pose means a teleport).
    glm::vec3 writtenPos{0.0f};
    glm::quat writtenRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool written = false;
    glm::vec3 readVelocity{0.0f};
    glm::vec3 readAngular{0.0f};
    glm::vec3 preStepVelocity{0.0f};
};

}  // namespace sk
