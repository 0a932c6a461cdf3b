/*
 * Keeps the panel's open flag in memory and its two results in the package store, so reopening the
 * scene starts with the panel closed while the count and the rating come from the store. ShowNow
 * opens it; Rate or Later closes it.
 */
#include "services/RatePrompt.h"

#include "engine/core/World.h"
#if defined(SKARVEL_SERVICES_UI)
#include "services/ui/RatePromptView.h"
#endif

namespace skarvel {

RatePrompt::RatePrompt() {
    OfferCall("ShowNow", &RatePrompt::ShowNow);
    OfferCall("Rate", &RatePrompt::Rate);
    OfferCall("Later", &RatePrompt::Later);
}

PackageStore& RatePrompt::Store() const {
    if (!store_) store_.emplace(world(), "rateprompt");
    return *store_;
}

void RatePrompt::ShowNow() {
    // Two ShowNow calls in a row add only 1 to the stored count.
    if (shown_) return;   // one panel at a time
    shown_ = true;
    Store().SetInt("shown", Store().GetInt("shown") + 1);
}

void RatePrompt::Rate() {
    // A Rate with no panel open must not record a rating.
    if (!shown_) return;
    shown_ = false;
    Store().SetInt("rated", 1);
}

void RatePrompt::Later() { shown_ = false; }

int RatePrompt::timesShown() const { return Store().GetInt("shown"); }

bool RatePrompt::rated() const { return Store().GetInt("rated") == 1; }

RatePrompt* RatePromptOf(const sk::World& world) { return world.FindObjectOfType<RatePrompt>(true); }

}  // namespace skarvel

#if defined(SKARVEL_SERVICES_UI)
namespace skarvel {
void RatePrompt::Start() {
    // The package's own screen, drawn above the game.
    RatePromptView::Build(*this);
}
}  // namespace skarvel
#else
namespace skarvel {
void RatePrompt::Start() {}
}  // namespace skarvel
#endif
