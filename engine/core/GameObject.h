#pragma once
// A scene object: a name, a tag, an active flag, a transform and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTag.h"
#include "engine/core/Transform.h"

namespace sk {

class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    ObjectTag tag;
    int layer = 0;
    Transform transform;

    World& world() const { return world_; }
    // The scene this object belongs to (a handle of the scene manager).
    int scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and all its parents.
    bool activeInHierarchy() const;
    // Activating runs Awake (first time) and OnEnable; deactivating runs OnDisable and ends the
    // timed sequences of every object that becomes inactive.
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Sets the active flag of an object that has not been woken yet, without running handlers
    // (loaders use it while they build).
    void InitActive(bool on);
    // Destroy has been asked for (the object still reads as alive until the end of the frame).
    bool destroying() const { return destroying_; }

    // Adds a component; on an active object its Awake and OnEnable run at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), true);
        return raw;
    }
    // Adds an already built component (the data loader does this, with wake = false).
    Component* Attach(std::unique_ptr<Component> c, bool wake);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform.children())
            if (auto* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class SceneManager;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* ch : transform.children())
            ch->gameObject().CollectInChildren(out, includeInactive);
    }

    World& world_;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool surviveLoads_ = false;
    bool awoken_ = false;
    bool dead_ = false;
    // activeInHierarchy as last worked out, valid while the world's hierarchy epoch is unchanged.
    mutable bool activeCached_ = false;
    mutable uint64_t activeEpoch_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

// Component lookups forward to the owning object.
template <class T> T* Component::GetComponent() const { return gameObject().GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return gameObject().GetComponentInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject().GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject().GetComponentsInChildren<T>(inc);
}

}  // namespace sk
