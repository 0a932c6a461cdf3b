#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace sk {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), tag(world), transform(*this), world_(world) {}

ObjectTag& ObjectTag::operator=(std::string_view value) {
    if (value_ != value) {
        value_ = value;
        world_.TouchLookups();
    }
    return *this;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // Asked for every component several times a frame; the answer only changes when an active
    // flag or a parent does, and each of those moves the world's epoch on.
    const uint64_t epoch = world_.hierarchyEpoch();
    if (activeEpoch_ != epoch) {
        const Transform* parent = transform.parent();
        activeCached_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
        activeEpoch_ = epoch;
    }
    return activeCached_;
}

void GameObject::InitActive(bool on) {
    activeSelf_ = on;
    world_.TouchHierarchy();
}

void GameObject::SetActive(bool on) {
    if (on == activeSelf_) return;
    const bool parentActive = !transform.parent() || transform.parent()->gameObject().activeInHierarchy();
    activeSelf_ = on;
    world_.TouchHierarchy();
    if (parentActive) world_.OnActiveChanged(*this, on);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool wake) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    world_.OnComponentAttached(*raw, wake);
    return raw;
}

}  // namespace sk
