#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff). Toggles join it while
// they are enabled.

#include <vector>

#include "engine/core/Component.h"

namespace sk {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Turns every other toggle of the group off (running their onValueChanged).
    void NotifyToggleOn(Toggle& on, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    void Start() override;
    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    // With switching off not allowed: one toggle on (the first one), even after loading.
    void EnsureValidState();

    std::vector<Toggle*> toggles_;
};

}  // namespace sk
