#pragma once
// A button that also reports the press itself: onPointerDown when a finger or the mouse goes down
// on it and onPointerUp when it is released (wherever), for controls that act on a hold, such as
// hold-to-slide. The ordinary click still runs onClick. A game class that needs more may derive
// from it and override OnPointerDown/OnPointerUp (calling these).

#include "engine/ui/Button.h"

namespace sk {

class PointerButton : public Button {
public:
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    // A press is under way (down seen, up not yet).
    bool isHeld() const { return held_; }
    // Unscaled seconds since the press began (0 when not held).
    double heldSeconds() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

private:
    bool held_ = false;
    double downAt_ = 0.0;
};

}  // namespace sk
