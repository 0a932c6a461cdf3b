#include "game/GameNotice.h"

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#if SKARVEL_WITH_UI && SKARVEL_WITH_SERVICES
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ui/OverlayWidgets.h"
#endif

namespace skarvel {

GameNotice& GameNotice::Of(sk::World& world) {
    if (auto* existing = world.FindObjectOfType<GameNotice>(true)) return *existing;
#if SKARVEL_WITH_UI && SKARVEL_WITH_SERVICES
    sk::GameObject* root = OverlayWidgets::Canvas(world, "Notice", kSortingOrder);
    world.DontDestroyOnLoad(root);
    auto* notice = root->AddComponent<GameNotice>();
    sk::Image* back = OverlayWidgets::Panel(*root, "Strip", {0, 320}, {1240, 64}, {0.55f, 0.05f, 0.05f, 0.92f});
    back->raycastTarget = false;   // a message never takes the player's taps
    notice->strip.Reset(&back->gameObject());
    notice->label.Reset(OverlayWidgets::Label(back->gameObject(), "Text", {0, 0}, {1220, 60}, "", 24));
    back->gameObject().SetActive(false);
#else
    sk::GameObject* root = world.CreateObject("Notice");
    world.DontDestroyOnLoad(root);
    auto* notice = root->AddComponent<GameNotice>();
#endif
    return *notice;
}

void GameNotice::Show(const std::string& text) {
    message_ = text;
    until_ = world().time().unscaledTime + kMessageSeconds;
    LateUpdate();
}

std::string GameNotice::Text() const {
    // A failing save outranks any other message: until a save succeeds, progress is at risk.
    if (const auto* store = world().Get<sk::SettingsStore>(); store && store->saveFailing())
        return "Your progress could not be saved: " + store->saveProblem();
    if (!message_.empty() && world().time().unscaledTime < until_) return message_;
    return "";
}

void GameNotice::LateUpdate() {
    const std::string text = Text();
#if SKARVEL_WITH_UI && SKARVEL_WITH_SERVICES
    if (label && label->text != text) label->text = text;
    if (strip && strip->activeSelf() == text.empty()) strip->SetActive(!text.empty());
#endif
}

}  // namespace skarvel
