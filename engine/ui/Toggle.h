#pragma once
// An on/off switch. A click flips it; its graphic (a check mark) is enabled exactly while it is
// on. In a ToggleGroup turning one on turns the others off, and unless the group allows it the
// last one on cannot be turned off (neither by a click nor by SetIsOn(false)).

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sk {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state (subject to the group's rule) and runs onValueChanged when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Data files set the stored state as is.
    void InitIsOn(bool on) { isOn_ = on; }
    // Moves the toggle to another group (or none).
    void SetGroup(ToggleGroup* g);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEvent&) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = true;
    ToggleGroup* registered_ = nullptr;
};

}  // namespace sk
