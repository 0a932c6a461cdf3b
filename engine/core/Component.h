#pragma once
// A behaviour attached to a scene object. The world calls its handlers in the frame order; see
// World.h for the order and the lifecycle rules.

#include <cassert>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace sk {

class GameObject;
class Transform;
class World;
struct Time;
class Random;
class Collider;
struct Collision;

using SequenceId = uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    Random& random() const;
    // The owning object's name.
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // Enabling calls OnEnable (when the object is active), disabling calls OnDisable.
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    // Sets `enabled` on a component that has not been woken yet, without running handlers.
    void InitEnabled(bool on) { enabled_ = on; }

    // Lifecycle and event handlers, called by the world.
    //
    // The default per-frame and contact handlers do nothing and, once called, mark the component
    // as not having that handler, so the frame loop and the physics events pass it by from then on
    // (a component's type, and so its handlers, never change). An override therefore must not
    // call Component's own default (Component::Update() and the like): it would be passed by.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { idle_ |= kIdleFixedUpdate; }
    virtual void Update() { idle_ |= kIdleUpdate; }
    virtual void LateUpdate() { idle_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) { idle_ |= kIdleTriggerEnter; }
    virtual void OnTriggerStay(Collider&) { idle_ |= kIdleTriggerStay; }
    virtual void OnTriggerExit(Collider&) { idle_ |= kIdleTriggerExit; }
    virtual void OnCollisionEnter(Collision&) { idle_ |= kIdleCollisionEnter; }

    // The handlers found to be the do-nothing defaults (bits of IdleHandler).
    enum IdleHandler : uint8_t {
        kIdleFixedUpdate = 1,
        kIdleUpdate = 2,
        kIdleLateUpdate = 4,
        kIdleTriggerEnter = 8,
        kIdleTriggerStay = 16,
        kIdleTriggerExit = 32,
        kIdleCollisionEnter = 64,
    };
    bool Idle(IdleHandler h) const { return (idle_ & h) != 0; }

    // Starts a timed sequence owned by this component; it runs to its first wait at once. It ends
    // with its object's deactivation or destruction, not when this component is disabled. Returns
    // 0 when the object is inactive (nothing is started).
    SequenceId StartCoroutine(Sequence seq);
    // Stops one sequence of this component.
    void StopCoroutine(SequenceId id);
    // Stops every sequence of this component (only this component's).
    void StopAllCoroutines();

    // Calls a registered method by name after `delay` scaled seconds (negative counts as 0).
    void Invoke(std::string_view method, float delay);
    // Calls it after `first` seconds, then every `period` seconds (0: once).
    void InvokeRepeating(std::string_view method, float first, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Convenience lookups on the owning object.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // The function behind a registered name, or nullptr (used by the scheduler).
    const std::function<void()>* FindCall(std::string_view method) const;

protected:
    // Offers a method to Invoke/InvokeRepeating under `method` (call from the constructor).
    template <class T>
    void OfferCall(std::string method, void (T::*fn)()) {
        T* self = static_cast<T*>(this);
        calls_.emplace_back(std::move(method), [self, fn] { (self->*fn)(); });
    }

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;   // OnEnable ran without a matching OnDisable
    bool startQueued_ = false;
    bool dead_ = false;           // removed by the sweep; its memory goes with its object
    uint8_t idle_ = 0;            // IdleHandler bits
    // Its object's activeInHierarchy as the frame loop last read it, valid while the world's
    // hierarchy epoch is unchanged (the loop then need not touch the object at all).
    bool objectActive_ = false;
    uint64_t objectActiveEpoch_ = 0;
    std::vector<std::pair<std::string, std::function<void()>>> calls_;
};

}  // namespace sk
