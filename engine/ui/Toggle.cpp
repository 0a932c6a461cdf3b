/*
 * Flips a switch and keeps its graphic and its ToggleGroup in agreement with it. Set applies the
 * group's rule first, then stores the state, shows it, tells the group and last runs
 * onValueChanged. A toggle registers with its group on enabling and unregisters on disabling.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace sk {

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = registered_;
    if (g && !on && !g->allowSwitchOff) {
        bool anotherOn = false;
        for (Toggle* t : g->toggles_) anotherOn |= t != this && t->isOn_;
        // If this toggle was on, its state has not changed and onValueChanged does not run.
        if (!anotherOn) on = true;   // the last one on stays on
    }
    const bool changed = on != isOn_;
    isOn_ = on;
    UpdateGraphic();
    if (g && on) g->NotifyToggleOn(*this, notify);
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGroup(ToggleGroup* g) {
    if (registered_) registered_->Unregister(*this);
    group.Reset(g);
    // An inactive toggle is left out here; OnEnable registers it later.
    if (g && isActiveAndEnabled()) g->Register(*this);
    if (g && isOn_) g->NotifyToggleOn(*this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.get()) g->Register(*this);
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (registered_) registered_->Unregister(*this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace sk
