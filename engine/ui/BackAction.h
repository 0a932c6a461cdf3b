#pragma once
// What the back key (Escape, a gamepad's B) does while this object is the topmost one on screen
// that carries a BackAction: close its panel or popup, go back one screen, pause a level, ask
// before quitting. The UINavigator picks the last one drawn among those showing, so a popup drawn
// over a panel answers first. An empty onBack simply holds the key (a panel with no way back).
//
//   { "type": "BackAction", "onBack": [ { "target": "Menu", "method": "LoadMenu" } ] }
//
// `navigable` says the screen under it is a menu that the arrows, Tab and a gamepad move through
// (a level in play is not: there the arrows run and B slides); the first arrow or Tab shows the
// focus on `firstFocus`, else on the widget nearest the middle of the screen.

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace sk {

class BackAction : public Component {
public:
    UIEvent<> onBack;
    bool navigable = true;
    Ref<GameObject> firstFocus;   // where the keyboard's focus starts on this screen (its main button)

    // Runs onBack.
    void Back() { onBack.Invoke(); }
};

}  // namespace sk
