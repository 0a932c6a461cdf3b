#include "levels/MenuScenery.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectBudget.h"
#include "engine/ui/UISystem.h"
#include "game/GestionGame.h"

namespace skarvel {

namespace {
// Far below the course and apart from each other, out of every other camera's reach.
constexpr glm::vec3 kBackdropAt{0.0f, -3000.0f, 0.0f};
constexpr glm::vec3 kRunnersAt{0.0f, -5000.0f, 0.0f};
constexpr float kRunnerSpacing = 100.0f;
}  // namespace

void MenuScenery::Start() {
    const auto* budget = world().Get<sk::EffectBudget>();
    if (budget && !budget->drawn) return;   // nobody would see it
    // The still is built after the first frame is shown: building and drawing a whole course is
    // most of a launch's first frame, and the menu is usable without it from the start.
    backdropDue_ = static_cast<bool>(backdrop);
    const GestionGame* game = world().FindObjectOfType<GestionGame>(true);
    runnerCameras_.assign(runners.size(), {});
    for (size_t i = 0; i < runners.size(); ++i) {
        if (chosenOnly && game && static_cast<size_t>(game->Index_joueur) != i) continue;
        sk::GameObject* r = world().Instantiate(runners[i], kRunnersAt + glm::vec3(kRunnerSpacing * static_cast<float>(i), 0, 0),
                                                glm::quat(1, 0, 0, 0));
        if (!r) continue;
        runnerCameras_[i].Reset(r->GetComponentInChildren<sk::Camera>(true));
        // A lost level is not cheered ("" is the reason of a win).
        if (sk::Transform* confetti = r->transform.Find("Confetti"); confetti && game && !game->RaisonFin.empty())
            confetti->gameObject().SetActive(false);
    }
}

void MenuScenery::FollowShownImages() {
    const size_t n = runnerCameras_.size();
    for (size_t i = 0; i < n; ++i) {
        sk::Camera* cam = runnerCameras_[i].get();
        if (!cam) continue;
        // A single image shows whichever runner was built (the result's).
        sk::GameObject* shown = shownBy.size() == 1 ? shownBy[0].get() : nullptr;
        for (size_t k = i; k < shownBy.size() && !shown; k += n)
            if (shownBy[k] && shownBy[k]->activeInHierarchy()) shown = shownBy[k].get();
        if (!shown && i < shownBy.size()) shown = shownBy[i].get();   // none up: drawn with the first
        cam->targetShownBy.Reset(shown);
    }
}

void MenuScenery::BuildBackdrop() {
    backdropDue_ = false;
    if (sk::GameObject* b = world().Instantiate(backdrop, kBackdropAt, glm::quat(1, 0, 0, 0))) {
        backdrop_.Reset(b);
        backdropCamera_.Reset(b->GetComponentInChildren<sk::Camera>(true));
        if (sk::Transform* setPart = b->transform.Find("Set")) set_.Reset(&setPart->gameObject());
    }
}

void MenuScenery::LateUpdate() {
    FollowShownImages();
    if (backdropDue_ && ++framesShown_ > 1) BuildBackdrop();
    if (!backdrop_ || !backdropCamera_) return;
    // Drawn once: its meshes are put away until the window changes size and it is drawn again.
    const glm::vec2 screen = sk::UISystem::Of(world()).screenSize();
    sk::GameObject* set = set_.get();
    if (screen != screen_) {
        screen_ = screen;
        backdropCamera_->targetDrawCount = 0;
        if (set) set->SetActive(true);
    } else if (backdropCamera_->targetDrawCount > 0 && set && set->activeSelf()) {
        set->SetActive(false);
    }
}

}  // namespace skarvel
