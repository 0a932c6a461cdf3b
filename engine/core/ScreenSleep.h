#pragma once
// Whether the display may dim and go to sleep while the game runs. The game holds it off from its
// menu on (a player reading the menu or waiting for a race must not lose the screen); the windowed
// host applies the wish to the desktop, and a headless run only records it.
//
//   if (auto* s = world().Get<sk::ScreenSleep>()) s->SetNeverSleep(true);

#include <functional>

namespace sk {

struct ScreenSleep {
    bool neverSleep = false;
    std::function<void(bool neverSleep)> apply;   // set by the host that owns a display

    void SetNeverSleep(bool on) {
        neverSleep = on;
        if (apply) apply(on);
    }
};

}  // namespace sk
