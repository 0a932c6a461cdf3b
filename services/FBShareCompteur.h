#pragma once
// A cool-down button of the menu: the share button or the rate button. A click while the
// cool-down has run out shares (or asks for a rating), starts the cool-down again and disables
// the button; its text counts the time down, refreshed every 0.3 s, until the button is usable
// again.

#include <string>

#include "engine/core/Component.h"
#include "services/TimerButtonIDs.h"

namespace sk {
class Button;
class Text;
}  // namespace sk

namespace skarvel {

class FBscript;
class TimerButtons;

class FBShareCompteur : public sk::Component {
public:
    FBShareCompteur();

    static constexpr float kRefreshInterval = 0.3f;

    TimerButtonIDs buttonID = TimerButtonIDs::CompteurShareFB;
    sk::Ref<sk::Button> buttonScript;
    sk::Ref<sk::Text> buttonText;
    std::string completeText;        // the package's text for a run-out timer (kept, not shown)
    float currentTime = 0.0f;
    bool initialized = false;        // a cool-down runs: the text is refreshed
    sk::Ref<FBscript> fb;
    sk::Ref<sk::GameObject> PanelFbShare;
    bool rateGame = false;           // a rating was asked for; the game state reads and clears it
                                     // when it pays, once the player rated in the prompt

    void RewardButtonClicked();
    void RateUS();

    void Start() override;
    void Update() override;

private:
    TimerButtons* Timers() const;
    void InitTimer();
    void OnInit(const std::string& remaining, bool interactable, const std::string& complete);
    void Refresh();
    void AfterClick();
    void WatchRatePrompt();

    bool awaitingRate_ = false;   // the rate prompt asked for by this button is still open
};

}  // namespace skarvel
