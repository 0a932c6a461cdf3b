#pragma once
// A button that also reports a long press: held past 0.25 s it slides the character once, even
// if the finger stays down. Its ordinary click is wired in the scene like any button's.

#include "engine/ui/Button.h"

namespace skarvel {

class EventButton : public sk::Button {
public:
    EventButton();

    bool value = false;   // pressed now
    float count = 0.0f;   // seconds held

    void Glisser();

    void OnPointerDown(const sk::PointerEvent& e) override;
    void OnPointerUp(const sk::PointerEvent& e) override;
    void FixedUpdate() override;
};

}  // namespace skarvel
