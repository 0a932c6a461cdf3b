#pragma once
// Plays the game's screens the way a person at the desk does: the mouse pressed and released at
// the centre of a named widget as it was last drawn, through the input script, the UI's hit test
// and the frame loop; keys and gamepad buttons tapped for one frame. A click that lands on
// something else (a dimming sheet left up, a popup on top) fails, naming what took it.
//
//   UiDriver ui(game);
//   EXPECT_TRUE(ui.Click("CanvasTutorial/Tuto/Panel/BtnNext"));
//   ui.Tap(sk::Key::Escape);

#include <string>

#include <gtest/gtest.h>

#include "engine/input/InputCodes.h"
#include "gamefixture/HeadlessGame.h"

namespace sk {
class GameObject;
}

namespace skarvel::test {

class UiDriver {
public:
    explicit UiDriver(HeadlessGame& game) : game_(game) {}

    // Clicks the Button (or Toggle) at `path` (World::Find: a name or "a/b/c") and runs the frames
    // of the press and release. Succeeds only when that widget answered.
    ::testing::AssertionResult Click(const std::string& path);
    // Whether a click at the centre of `path` would reach it now (nothing drawn over it).
    ::testing::AssertionResult Reachable(const std::string& path);
    // The name path of what the pointer would hit at the centre of `path` ("" for nothing).
    std::string HitAt(const std::string& path);

    // A key held for one frame, then the frame after it.
    void Tap(sk::Key key);
    // A gamepad button (pad 0, connected on first use) held for one frame.
    void Tap(sk::GamepadButton button);

private:
    HeadlessGame& game_;
    bool padConnected_ = false;
};

// "a/b/c" of an object from its root.
std::string PathOf(const sk::GameObject* o);

}  // namespace skarvel::test
