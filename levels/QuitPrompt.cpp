/*
 * Asks whether to quit through an overlay built in code, with no scene data behind it. Ask first
 * looks for a prompt already shown and builds a new one only when there is none. The Cancel button
 * and the back key both lead to Cancel, which dismisses the overlay. Quit dismisses it too, then
 * runs EndGame, which saves and raises the host's stop flag.
 */
#include "levels/QuitPrompt.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "levels/QuitRequest.h"
#include "services/ui/OverlayWidgets.h"

namespace skarvel {

void EndGame(sk::World& world) {
    if (auto* store = world.Get<sk::SettingsStore>()) {
        // Set before Save, so the flush includes it.
        store->SetInt("CalendarShow", 0);
        store->Save();
    }
    if (auto* quit = world.Get<QuitRequest>()) quit->requested = true;
}

QuitPrompt* QuitPrompt::Shown(sk::World& world) { return OverlayWidgets::FirstShown<QuitPrompt>(world); }

QuitPrompt& QuitPrompt::Ask(sk::World& world) {
    if (QuitPrompt* p = Shown(world)) return *p;
    sk::GameObject& dim = OverlayWidgets::Sheet(world, kObjectName, kSortingOrder, 0.6f);
    // The component goes on the sheet's parent, so Dismiss(gameObject()) acts on the object that
    // holds both the dimming sheet and the box.
    sk::GameObject* root = &dim.transform.parent()->gameObject();
    auto* prompt = root->AddComponent<QuitPrompt>();
    sk::GameObject& box = OverlayWidgets::Panel(dim, "Box", {0, 0}, {640, 300}, {0.1f, 0.14f, 0.3f, 1.0f})->gameObject();
    OverlayWidgets::Label(box, "Question", {0, 70}, {580, 70}, "Quit Skarvel?", 42);
    prompt->quitButton.Reset(OverlayWidgets::Button(box, "Quit", {-140, -70}, {220, 80}, "Quit", {0.75f, 0.2f, 0.2f, 1}));
    prompt->cancelButton.Reset(OverlayWidgets::Button(box, "Cancel", {140, -70}, {220, 80}, "Cancel", {0.15f, 0.6f, 0.35f, 1}));
    // Each listener tests this Ref first, so a callback arriving after the prompt is gone does
    // nothing.
    sk::Ref<QuitPrompt> self(prompt);
    prompt->quitButton->onClick.AddListener([self] {
        if (self) self->Quit();
    });
    prompt->cancelButton->onClick.AddListener([self] {
        if (self) self->Cancel();
    });
    auto* back = root->AddComponent<sk::BackAction>();
    back->onBack.AddListener([self] {
        if (self) self->Cancel();
    });
    back->firstFocus.Reset(&prompt->cancelButton->gameObject());   // Enter twice must not quit by mistake
    return *prompt;
}

void QuitPrompt::Quit() {
    Cancel();
    EndGame(world());
}

void QuitPrompt::Cancel() { OverlayWidgets::Dismiss(gameObject()); }

}  // namespace skarvel
