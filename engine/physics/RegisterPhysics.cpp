/*
 * Binds scene data keys to members of the physics components, through one builder per component
 * type. Most keys map straight to a member; the capsule's direction goes through a name table, and
 * the body's constraints through a reader that accepts a string or an array. That reader turns
 * names into bit flags, and reports a bad one through its error string and a false result.
 */
#include "engine/physics/RegisterPhysics.h"

#include <utility>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sk {

namespace {

// The strings are matched exactly, case included. A new constraint needs a row here to be
// loadable, and the error text in ReadConstraintName spells out the names separately.
const std::pair<const char*, RigidbodyConstraints> kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

// Adds to `out` rather than replacing it, so a caller can gather several names into one mask and
// has to start it at None. On failure `out` is untouched.
bool ReadConstraintName(const Json& j, RigidbodyConstraints& out, std::string& err) {
    if (j.is_string())
        for (auto& [name, value] : kConstraintNames)
            if (j.get<std::string>() == name) {
                out = out | value;
                return true;
            }
    // Reached both for a value that is not a string and for a string that is not in the table.
    err = "expected a constraint name (\"FreezePositionX\" .. \"FreezeRotationZ\", \"FreezePosition\", "
          "\"FreezeRotation\", \"FreezeAll\" or \"None\")";
    return false;
}

bool ReadConstraints(Rigidbody& rb, const Json& j, LoadContext&, std::string& err) {
    RigidbodyConstraints c = RigidbodyConstraints::None;
    if (j.is_array()) {
        // An empty array passes and leaves None. ["FreezePositionX", "FreezeRotationY"] gives 2 |
        // 32 = 34. The first bad item ends the read, with its zero-based index put in front of the
        // message.
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadConstraintName(j[i], c, err)) return err = "item " + std::to_string(i) + ": " + err, false;
    } else if (!ReadConstraintName(j, c, err)) {
        return false;
    }
    // Written only once everything has parsed, so a failed read leaves the body's constraints as
    // they were.
    rb.constraints = c;
    return true;
}

// The fields every collider shares, on the concrete type's builder.
template <class T>
TypeBuilder<T>& ColliderFields(TypeBuilder<T>& b) {
    // Both members belong to Collider, so their plain addresses are pointers to members of
    // Collider; the casts convert them to pointers to members of T, the builder's own type.
    return b.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
        .Field("center", static_cast<glm::vec3 T::*>(&Collider::center));
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    {
        auto b = registry.Register<BoxCollider>("BoxCollider");
        ColliderFields(b).Field("size", &BoxCollider::size);
    }
    {
        auto b = registry.Register<SphereCollider>("SphereCollider");
        ColliderFields(b).Field("radius", &SphereCollider::radius);
    }
    {
        auto b = registry.Register<CapsuleCollider>("CapsuleCollider");
        ColliderFields(b)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Enum("direction", &CapsuleCollider::direction,
                  {{"X", CapsuleAxis::X}, {"Y", CapsuleAxis::Y}, {"Z", CapsuleAxis::Z}});
    }
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Field("velocity", &Rigidbody::velocity)
        .Custom("constraints", ReadConstraints);
    // Does not go through ColliderFields, so isTrigger is not a key here; center is bound with the
    // same kind of cast.
    registry.Register<CharacterController>("CharacterController")
        .Field("center", static_cast<glm::vec3 CharacterController::*>(&Collider::center))
        .Field("height", &CharacterController::height)
        .Field("radius", &CharacterController::radius)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit);
}

}  // namespace sk
