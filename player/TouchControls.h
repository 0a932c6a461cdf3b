#pragma once
// The on-screen stick and movement buttons are for fingers: at a desk they stay out of sight
// (and let the pointer through) until a touch is seen, or the settings ask for them. A touch once
// seen is remembered, so a touch screen shows them at once at the next launch. Only their pictures
// are switched off, so code that moves, animates or shows them keeps working.
//
// Stored: "settings.touchControls" (1: always shown), "settings.touchSeen" (1: a touch was seen).

#include <vector>

#include "engine/core/Component.h"

namespace skarvel {

class TouchControls : public sk::Component {
public:
    static constexpr const char* kSettingKey = "settings.touchControls";   // the settings' box
    static constexpr const char* kSeenKey = "settings.touchSeen";

    std::vector<sk::Ref<sk::GameObject>> touchOnly;   // the stick and the movement buttons

    bool shown() const { return shown_; }

    void Start() override;
    void Update() override;

private:
    void Apply(bool on);
    bool shown_ = true;
    bool applied_ = false;
};

}  // namespace skarvel
