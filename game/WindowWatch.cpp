/*
 * Turns focus and quit events from the window into game actions. events_ doubles as the signed-in
 * flag: SampleInput looks for the events until it finds them, then keeps the two ids that the
 * destructor needs to sign out.
 */
#include "game/WindowWatch.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/render/WindowEvents.h"
#include "engine/store/SettingsStore.h"
#include "levels/QuitPrompt.h"
#include "levels/QuitRequest.h"
#include "stage/Pause.h"

namespace skarvel {

// Both handlers capture this, so one left behind would be called on a destroyed object.
WindowWatch::~WindowWatch() {
    if (!events_) return;
    events_->onFocusChanged.Remove(focusId_);
    events_->onQuitRequested.Remove(quitId_);
}

void WindowWatch::SampleInput(sk::World& world) {
    if (events_) return;
    events_ = world.Get<sk::WindowEvents>();
    if (!events_) return;
    focusId_ = events_->onFocusChanged.Add([this](bool focused) { FocusChanged(focused); });
    quitId_ = events_->onQuitRequested.Add([this] { CloseAsked(); });
}

void WindowWatch::PauseLevel() {
    if (Pause* p = world_.FindObjectOfType<Pause>()) p->PauseIfPlaying();
}

void WindowWatch::FocusChanged(bool focused) {
    if (focused) return;
    PauseLevel();
    if (auto* store = world_.Get<sk::SettingsStore>(); store && !store->Save())
        std::fprintf(stderr, "skarvel: %s\n", store->lastError().c_str());
}

void WindowWatch::CloseAsked() {
    // Tested before Ask, or the first press would already count as the second.
    if (QuitPrompt::Shown(world_)) {
        EndGame(world_);   // asked twice: the player means it
        return;
    }
    PauseLevel();
    QuitPrompt::Ask(world_);
}

}  // namespace skarvel
