#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace sk {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), transform(*this), world_(world) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (on == activeSelf_) return;
    const bool parentActive = !transform.parent() || transform.parent()->gameObject().activeInHierarchy();
    activeSelf_ = on;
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
