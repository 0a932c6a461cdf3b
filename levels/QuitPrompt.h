#pragma once
// "Quit Skarvel?": the question asked before the game ends, from the bare main menu's back key,
// its exit button and the window's close button in any scene. Its own canvas above the game's
// screens and the service popups; "Quit" ends the game, "Cancel" and the back key close it.

#include "engine/core/Component.h"

namespace sk {
class Button;
class World;
}  // namespace sk

namespace skarvel {

class QuitPrompt : public sk::Component {
public:
    static constexpr int kSortingOrder = 990;
    static constexpr const char* kObjectName = "QuitPopup";

    // Shows the question (once: a second call while it is up returns the one shown).
    static QuitPrompt& Ask(sk::World& world);
    // The question now shown, or null.
    static QuitPrompt* Shown(sk::World& world);

    sk::Ref<sk::Button> quitButton;
    sk::Ref<sk::Button> cancelButton;

    void Quit();
    void Cancel();
};

}  // namespace skarvel
