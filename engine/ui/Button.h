#pragma once
// A push button: a release over the button that was pressed runs onClick, once, and only while
// the button is active, enabled and interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace sk {

class Button;

// Told of every press that runs a button's onClick, and whether a click made it (else a call:
// the autopilot's, a test's, a key bound to the button): a recording of a run keeps the calls.
class ButtonPressObserver {
public:
    virtual ~ButtonPressObserver() = default;
    virtual void OnButtonPressed(Button& button, bool byClick) = 0;
};

class Button : public Selectable, public PointerClickHandler {
public:
    UIEvent<> onClick;

    // Runs onClick when the button can be clicked now; returns whether it ran (the autopilot and
    // tests press buttons through UISystem::ClickButton, which also plays down and up).
    bool Press() { return Run(false); }

    void OnPointerClick(const PointerEvent&) override { Run(true); }

private:
    bool Run(bool byClick);
};

}  // namespace sk
