/*
 * Builds the rate prompt's screen and keeps it in step with the prompt it belongs to. Build lays
 * out a dimming panel with a box on it, sends both buttons and the back key to the prompt, and
 * ends with a first Refresh. LateUpdate then repeats Refresh, which reads the prompt's isShown, so
 * the answers never hide the panel here themselves.
 */
#include "services/ui/RatePromptView.h"

#include "engine/ui/BackAction.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/RatePrompt.h"
#include "services/ui/OverlayWidgets.h"

namespace skarvel {

RatePromptView& RatePromptView::Build(RatePrompt& rp) {
    sk::GameObject* root = OverlayWidgets::Canvas(rp.world(), "RatePromptPopup", kSortingOrder);
    auto* view = root->AddComponent<RatePromptView>();
    view->prompt.Reset(&rp);
    sk::GameObject& p = OverlayWidgets::Panel(*root, "Panel", {0, 0}, {0, 0}, {0, 0, 0, 0.6f})->gameObject();
    view->panel.Reset(&p);
    sk::GameObject& box = OverlayWidgets::Panel(p, "Box", {0, 0}, {720, 360}, {0.1f, 0.14f, 0.3f, 1.0f})->gameObject();
    OverlayWidgets::Label(box, "Question", {0, 90}, {660, 70}, "Enjoying Skarvel?", 42);
    OverlayWidgets::Label(box, "Ask", {0, 25}, {660, 50}, "Tell us with a rating!", 30);
    view->rateButton.Reset(OverlayWidgets::Button(box, "Rate", {-150, -100}, {240, 80}, "Rate", {0.98f, 0.72f, 0.12f, 1}));
    view->laterButton.Reset(OverlayWidgets::Button(box, "Later", {150, -100}, {240, 80}, "Later", {0.35f, 0.4f, 0.5f, 1}));
    sk::Ref<RatePrompt> target(&rp);
    // Each listener tests its own reference first, so an answer that comes once the prompt is gone
    // does nothing.
    view->rateButton->onClick.AddListener([target] {
        if (target) target->Rate();
    });
    view->laterButton->onClick.AddListener([target] {
        if (target) target->Later();
    });
    // The back key answers "Later".
    p.AddComponent<sk::BackAction>()->onBack.AddListener([target] {
        if (target) target->Later();
    });
    view->Refresh();
    return *view;
}

void RatePromptView::LateUpdate() {
    if (!prompt) {
        world().Destroy(&gameObject());
        return;
    }
    Refresh();
}

void RatePromptView::Refresh() {
    const bool shown = prompt && prompt->isShown();
    // The child panel is switched, not the root carrying this component, and only when its state
    // differs.
    if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
}

}  // namespace skarvel
