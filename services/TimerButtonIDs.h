#pragma once
// The cool-down buttons the timer-button package knows (the share and rate buttons of the menu).

namespace skarvel {

enum class TimerButtonIDs { CompteurShareFB = 0, RateUs = 1 };

}  // namespace skarvel
