#pragma once
// The rate-the-game prompt: a small in-game panel ("Enjoying the game? Rate it!") with a rate and
// a later button. This build has no store page to send the player to, so rating only records
// that the player chose to rate. The panel itself is a model for the UI to show.
//
// Stored: "pkg.rateprompt.shown" (times shown) and "pkg.rateprompt.rated" (1 once rated).

#include <optional>

#include "engine/core/Component.h"
#include "services/PackageStore.h"

namespace skarvel {

class RatePrompt : public sk::Component {
public:
    // Shows the prompt now, whatever the usual conditions (the game decides when to ask).
    void ShowNow();
    // The player's answers; both close the prompt.
    void Rate();
    void Later();

    bool isShown() const { return shown_; }
    int timesShown() const;
    bool rated() const;

    RatePrompt();
    // Builds the package's screen when the UI is part of the build.
    void Start() override;

private:
    PackageStore& Store() const;

    mutable std::optional<PackageStore> store_;
    bool shown_ = false;
};

// The world's rate prompt (the first found), or null.
RatePrompt* RatePromptOf(const sk::World& world);

}  // namespace skarvel
