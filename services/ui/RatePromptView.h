#pragma once
// The rate prompt's screen: a question and two buttons, "Rate" and "Later", on its own canvas
// above the game, shown while its RatePrompt is up and gone with it.

#include "engine/core/Component.h"

namespace sk {
class Button;
class GameObject;
}  // namespace sk

namespace skarvel {

class RatePrompt;

class RatePromptView : public sk::Component {
public:
    static constexpr int kSortingOrder = 950;

    // Builds the view of `prompt` (a root canvas object "RatePromptPopup").
    static RatePromptView& Build(RatePrompt& prompt);

    sk::Ref<RatePrompt> prompt;
    sk::Ref<sk::GameObject> panel;
    sk::Ref<sk::Button> rateButton;
    sk::Ref<sk::Button> laterButton;

    void Refresh();
    void LateUpdate() override;
};

}  // namespace skarvel
