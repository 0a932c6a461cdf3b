#pragma once
// A push button: a release over the button that was pressed runs onClick, once, and only while
// the button is active, enabled and interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sk {

class Button : public Selectable, public PointerClickHandler {
public:
    UIEvent<> onClick;

    // Runs onClick when the button can be clicked now; returns whether it ran (the autopilot and
    // tests press buttons through UISystem::ClickButton, which also plays down and up).
    bool Press();

    void OnPointerClick(const PointerEvent&) override { Press(); }
};

}  // namespace sk
