/*
 * Drives a button and its panel from a countdown that TimerButtons keeps under `buttonID`. Start
 * registers a callback that fills in the display, and Update then refreshes the remaining time at
 * intervals until it expires. Share and rate clicks both ask TimerButtons first and act only when
 * it reports the wait as expired, after which AfterClick sets the timer up again. A rate click
 * also makes Update watch the prompt until it closes, which decides whether GestionGame is asked
 * for the reward.
 */
#include "services/FBShareCompteur.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "services/FBscript.h"
#include "services/RatePrompt.h"
#include "services/TimerButtons.h"

namespace skarvel {

FBShareCompteur::FBShareCompteur() {
    OfferCall("RewardButtonClicked", &FBShareCompteur::RewardButtonClicked);
    OfferCall("RateUS", &FBShareCompteur::RateUS);
}

TimerButtons* FBShareCompteur::Timers() const { return TimerButtonsOf(world()); }

void FBShareCompteur::Start() { InitTimer(); }

void FBShareCompteur::InitTimer() {
    TimerButtons* t = Timers();
    if (!t) return;
    sk::Ref<FBShareCompteur> self(this);
    t->Initialize(buttonID, [self](const std::string& remaining, bool interactable, const std::string& complete) {
        if (self) self->OnInit(remaining, interactable, complete);
    });
}

void FBShareCompteur::OnInit(const std::string& remaining, bool interactable, const std::string& complete) {
    completeText = complete;
    if (buttonText) buttonText->text = remaining;
    if (buttonScript) buttonScript->interactable = interactable;
    if (PanelFbShare) PanelFbShare->SetActive(interactable);
    // Runs last, so its own reading of the timer replaces the text set above and, on expiry, the
    // button and panel states too.
    Refresh();
}

void FBShareCompteur::Refresh() {
    TimerButtons* t = Timers();
    if (!t) return;
    if (buttonText) buttonText->text = t->RemainingTime(buttonID);
    if (t->TimeExpired(buttonID)) {
        if (PanelFbShare) PanelFbShare->SetActive(false);
        if (buttonScript) buttonScript->interactable = true;
        // `initialized` means a countdown is being followed. Clearing it stops the polling in
        // Update until a later Refresh finds the timer unexpired.
        initialized = false;
    } else {
        initialized = true;
    }
}

void FBShareCompteur::Update() {
    // Placed before the early return so that a closing prompt is noticed even when no countdown is
    // being followed.
    if (awaitingRate_) WatchRatePrompt();
    if (!initialized) return;
    currentTime += time().deltaTime;
    if (currentTime > kRefreshInterval) {
        currentTime = 0.0f;
        Refresh();
    }
}

void FBShareCompteur::AfterClick() {
    // Comes first so that the two settings below override anything OnInit sets if it is called
    // during Initialize.
    InitTimer();
    if (PanelFbShare) PanelFbShare->SetActive(true);
    if (buttonScript) buttonScript->interactable = false;
}

void FBShareCompteur::RewardButtonClicked() {
    TimerButtons* t = Timers();
    if (!t) return;
    sk::Ref<FBShareCompteur> self(this);
    t->ButtonClicked(buttonID, [self](bool expired) {
        if (!self || !expired) return;
        // Looked up on first use and then kept. AfterClick below runs whether or not one is found.
        if (!self->fb) self->fb.Reset(self->world().FindObjectOfType<FBscript>(true));
        if (self->fb) self->fb->FacebookShare();
        self->AfterClick();
    });
}

void FBShareCompteur::RateUS() {
    TimerButtons* t = Timers();
    if (!t) return;
    sk::Ref<FBShareCompteur> self(this);
    t->ButtonClicked(buttonID, [self](bool expired) {
        if (!self || !expired) return;
        self->rateGame = true;
        if (auto* prompt = RatePromptOf(self->world())) {
            prompt->ShowNow();
            // Set after ShowNow, because WatchRatePrompt takes a prompt that is not shown as
            // closed.
            self->awaitingRate_ = true;
        }
        self->AfterClick();
    });
}

// The rating reward is the game state's; it is asked for once the prompt closes with a rating.
// A player who chose "later" is not paid, and the flag goes.
void FBShareCompteur::WatchRatePrompt() {
    RatePrompt* prompt = RatePromptOf(world());
    if (prompt && prompt->isShown()) return;
    // Dropped before the outcome is handled, so one closing asks for the reward at most once. A
    // prompt that no longer exists counts as closed without a rating.
    awaitingRate_ = false;
    if (prompt && prompt->rated()) {
        if (GestionGame* g = GestionGame::Instance()) g->RecompenseRateGame();
    } else {
        rateGame = false;
    }
}

}  // namespace skarvel
