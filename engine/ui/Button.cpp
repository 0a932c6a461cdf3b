/*
 * Refuses unusable buttons, then tells the observer before onClick runs, so the notice precedes
 * any handler's effects.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"

namespace sk {

bool Button::Run(bool byClick) {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    if (auto* observer = world().Get<ButtonPressObserver>()) observer->OnButtonPressed(*this, byClick);
    onClick.Invoke();
    return true;
}

}  // namespace sk
