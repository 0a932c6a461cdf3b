/*
 * Forwards a component's accessors, timers and sequences to its object and that object's world.
 * Almost everything here needs the component to be attached first, since gameObject_ is null until
 * then; SetEnabled and FindCall also work before.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace sk {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform; }
World& Component::world() const { return gameObject_->world(); }
const Time& Component::time() const { return gameObject_->world().time(); }
Random& Component::random() const { return gameObject_->world().random(); }
const std::string& Component::name() const { return gameObject_->name; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->tag == tag; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Before attachment only the flag is stored. Afterwards the world is told once the flag has
    // changed, so handlers it runs see the new state.
    if (gameObject_) world().OnEnabledChanged(*this, on);
}

SequenceId Component::StartCoroutine(Sequence seq) { return world().StartSequence(*this, std::move(seq)); }
void Component::StopCoroutine(SequenceId id) { world().StopSequence(*this, id); }
void Component::StopAllCoroutines() { world().StopSequences(*this); }

// A period of 0 makes the call happen once.
void Component::Invoke(std::string_view method, float delay) { world().ScheduleCall(*this, method, delay, 0.0f); }
void Component::InvokeRepeating(std::string_view method, float first, float period) {
    world().ScheduleCall(*this, method, first, period);
}
void Component::CancelInvoke() { world().CancelCalls(*this, {}); }
void Component::CancelInvoke(std::string_view method) {
    // An empty name is how the overload above asks for every call, so it must not get through from
    // here.
    if (!method.empty()) world().CancelCalls(*this, method);
}
bool Component::IsInvoking(std::string_view method) const { return world().HasCalls(*this, method); }
bool Component::IsInvoking() const { return world().HasCalls(*this, {}); }

// The pointer leads into calls_, so a later OfferCall may invalidate it. If a name was offered
// twice, the first one wins.
const std::function<void()>* Component::FindCall(std::string_view method) const {
    for (auto& [n, fn] : calls_)
        if (n == method) return &fn;
    return nullptr;
}

}  // namespace sk
