#pragma once
// The controls page: what every key and gamepad button does, read from the bindings in use (a
// rebound key shows as rebound), with moving, the menus and the window's own keys. Opened from
// the menu's CONTROLS button and the pause panel, on its own canvas above the game's screens;
// "Close" and the back key close it.

#include <vector>

#include "engine/core/Component.h"

namespace sk {
class Button;
class Text;
class World;
}  // namespace sk

namespace skarvel {

class ControlsPage : public sk::Component {
public:
    static constexpr int kSortingOrder = 970;
    static constexpr const char* kObjectName = "ControlsPage";

    // Shows the page (once: a second call while it is up returns the one shown).
    static ControlsPage& Open(sk::World& world);
    static ControlsPage* Shown(sk::World& world);

    // One line of the page: what, on the keyboard, on a pad.
    struct Line {
        std::string what, keys, pad;
    };
    // The lines as the bindings read now.
    static std::vector<Line> Lines(const sk::World& world);

    sk::Ref<sk::Button> closeButton;
    std::vector<sk::Ref<sk::Text>> texts;   // what, keys, pad of each line, in order

    void Close();
};

}  // namespace skarvel
