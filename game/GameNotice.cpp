/*
 * Keeps one message strip per world and recomputes its text each LateUpdate. Text() picks the
 * message, Wrap() breaks it into lines, and LateUpdate() copies the result to the label and shows
 * or hides the strip. Show() only records a message and its expiry, then runs that same refresh at
 * once.
 */
#include "game/GameNotice.h"

#include <algorithm>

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
    sk::Image* back = OverlayWidgets::Panel(*root, "Strip", {0, 300}, {1240, 104}, {0.55f, 0.05f, 0.05f, 0.92f});
    back->raycastTarget = false;   // a message never takes the player's taps
    notice->strip.Reset(&back->gameObject());
    notice->label.Reset(OverlayWidgets::Label(back->gameObject(), "Text", {0, 0}, {1220, 100}, "", kFontSize));
    // Only the strip is switched off; the component sits on the root, which stays active.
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
    // Unscaled time, so a paused or slowed game does not prolong the message.
    until_ = world().time().unscaledTime + kMessageSeconds;
    LateUpdate();
}

std::string GameNotice::Text() const {
    // A failing save outranks any other message: until a save succeeds, progress is at risk.
    if (const auto* store = world().Get<sk::SettingsStore>(); store && store->saveFailing())
        return "Your progress could not be saved: " + store->saveProblem();
    // A message hidden behind a save failure still runs out its time and may never be seen.
    if (!message_.empty() && world().time().unscaledTime < until_) return message_;
    return "";
}

std::string GameNotice::Wrap(const std::string& text) {
    // Lines break at the last space that fits, or inside a word (a file path) that does not.
    std::string out;
    size_t start = 0;
    int lines = 0;
    while (start < text.size() && lines < kMaxLines) {
        size_t end = std::min(text.size(), start + kLineChars);
        // Searching from end itself keeps a full 105-character line when a space follows it; space
        // > start rules out an empty line.
        if (end < text.size())
            if (const size_t space = text.rfind(' ', end); space != std::string::npos && space > start) end = space;
        if (!out.empty()) out += '\n';
        out += text.substr(start, end - start);
        // Drops the one space broken at. 250 characters without spaces give lines of 105, 105 and
        // 40.
        start = end < text.size() && text[end] == ' ' ? end + 1 : end;
        ++lines;
    }
    if (start < text.size()) out += "...";
    return out;
}

void GameNotice::LateUpdate() {
    const std::string text = Wrap(Text());
#if SKARVEL_WITH_UI && SKARVEL_WITH_SERVICES
    if (label && label->text != text) label->text = text;
    // True only when the strip's state disagrees with the text, so SetActive runs on changes
    // alone.
    if (strip && strip->activeSelf() == text.empty()) strip->SetActive(!text.empty());
#endif
}

}  // namespace skarvel
