/*
 * Keeps the member list of an exclusive group and switches members off itself, writing isOn_ and
 * refreshing the graphic before a listener hears of it. A toggle's registered_ mirrors its place
 * in toggles_, so the two change together. Start repairs whatever state the toggles were loaded
 * in.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace sk {

void ToggleGroup::Register(Toggle& t) {
    if (t.registered_ == this) return;
    if (t.registered_) t.registered_->Unregister(t);
    toggles_.push_back(&t);
    t.registered_ = this;
}

void ToggleGroup::Unregister(Toggle& t) {
    std::erase(toggles_, &t);
    if (t.registered_ == this) t.registered_ = nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // Loops over a copy, because a listener may register or unregister toggles and so change
    // toggles_ under the loop.
    const auto copy = toggles_;
    for (Toggle* t : copy)
        if (t != &on && t->isOn_) {
            t->isOn_ = false;
            t->UpdateGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const auto copy = toggles_;
    for (Toggle* t : copy)
        if (t->isOn_) {
            t->isOn_ = false;
            t->UpdateGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

void ToggleGroup::EnsureValidState() {
    if (toggles_.empty()) return;
    const auto on = ActiveToggles();
    if (on.empty()) {
        if (!allowSwitchOff) toggles_.front()->SetIsOnWithoutNotify(true);
        return;
    }
    // ActiveToggles keeps list order: with the second and fourth toggles on, the second stays on
    // and the fourth goes off without an event.
    if (on.size() > 1) NotifyToggleOn(*on.front(), false);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnDestroy() {
    // Without this, a toggle outliving the group would later call Unregister through a dangling
    // pointer.
    for (Toggle* t : toggles_) t->registered_ = nullptr;
    toggles_.clear();
}

}  // namespace sk
