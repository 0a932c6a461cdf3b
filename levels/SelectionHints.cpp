/*
 * Turns a refused press on the level selection into a line of text, and keeps the floor locks in
 * step with the catalogue. The Explain methods gather the state, the static hint functions word
 * it, and Say shows it and starts a timed clear. Update works separately, each frame, from the
 * same catalogue. Both sides judge a floor by its first level in catalogue order, so that order
 * matters.
 */
#include "levels/SelectionHints.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/GestionNiveau.h"
#include "levels/LevelGame.h"
#include "services/TimedRewards.h"

namespace skarvel {

namespace {

// A prefix test: "C" matches "C10". An empty letter would match every name, so it is refused
// first.
bool OnFloor(const LevelPtr& l, const std::string& letter) {
    return l && !letter.empty() && l->Level.rfind(letter, 0) == 0;
}

// The floor letter an indicator carries (its first child text).
std::string LetterOf(sk::GameObject& indicator) {
    for (sk::Transform* ch : indicator.transform.children())
        if (auto* t = ch->gameObject().GetComponent<sk::Text>()) return t->text;
    return {};
}

sk::GameObject* LockOf(sk::GameObject& indicator) {
    for (sk::Transform* ch : indicator.transform.children())
        if (ch->gameObject().name == "Lock") return &ch->gameObject();
    return nullptr;
}

}  // namespace

SelectionHints::SelectionHints() {
    OfferCall("ExplainNoAttempts", &SelectionHints::ExplainNoAttempts);
}

SelectionHints* SelectionHints::Of(sk::World& world) { return world.FindObjectOfType<SelectionHints>(); }

// The first level found for the floor decides. If C1 is locked and follows B10 in the list, the
// hint names B10.
std::string SelectionHints::FloorHint(const std::vector<LevelPtr>& catalogue, const std::string& letter) {
    for (size_t i = 0; i < catalogue.size(); ++i) {
        if (!OnFloor(catalogue[i], letter)) continue;
        if (catalogue[i]->disponible) return {};
        if (catalogue[i]->isComingSoon) return "Floor " + letter + ": more levels coming soon";
        if (i == 0 || !catalogue[i - 1]) return {};
        return "Floor " + letter + " opens when you win " + catalogue[i - 1]->Level;
    }
    return "Floor " + letter + ": more levels coming soon";
}

std::string SelectionHints::NoAttemptsHint(long long millisecondsLeft) {
    if (millisecondsLeft <= 0) return "No attempts left";
    // 754001 ms becomes 755 s and reads 12:35, while 754000 ms reads 12:34.
    const long long s = (millisecondsLeft + 999) / 1000;   // rounded up, as the clock shows it
    char buf[64];
    std::snprintf(buf, sizeof buf, "No attempts left: next in %lld:%02lld", s / 60, s % 60);
    return buf;
}

GestionNiveau* SelectionHints::Selection() {
    if (!selection_) selection_.Reset(world().FindObjectOfType<GestionNiveau>(true));
    return selection_.get();
}

void SelectionHints::Say(const std::string& hint) {
    if (!TxtHint) return;
    TxtHint->text = hint;
    // With 4 seconds, hints at 0 s and 3 s leave the first timer waking to a newer id, so the line
    // clears at 7 s.
    StartCoroutine(ClearLater(++said_));
}

sk::Sequence SelectionHints::ClearLater(int id) {
    co_await sk::WaitForSeconds{seconds};
    if (id == said_ && TxtHint) TxtHint->text.clear();
}

void SelectionHints::ExplainLockedFloor(const std::string& letter) {
    GestionNiveau* n = Selection();
    LevelGame* cat = n ? n->Catalogue() : nullptr;
    if (!cat) return;
    if (std::string hint = FloorHint(cat->TousLesLevels, letter); !hint.empty()) Say(hint);
}

void SelectionHints::ExplainNoAttempts() {
    GestionGame* g = GestionGame::Instance(world());
    long long left = 0;
    if (g)
        if (auto* clock = g->gameObject().GetComponent<TimedRewards>()) left = clock->RemainingTime().count();
    Say(NoAttemptsHint(left));
}

// A lock on every floor whose first level is not yet open, kept in step as floors open.
void SelectionHints::Update() {
    GestionNiveau* n = Selection();
    LevelGame* cat = n ? n->Catalogue() : nullptr;
    if (!cat) return;
    for (auto& ind : n->indicateur) {
        if (!ind) continue;
        sk::GameObject* lock = LockOf(*ind);
        if (!lock) continue;
        const std::string letter = LetterOf(*ind);
        // A floor with no level in the catalogue stays locked.
        bool open = false;
        for (const LevelPtr& l : cat->TousLesLevels)
            if (OnFloor(l, letter)) {
                open = l->disponible && !l->isComingSoon;
                break;
            }
        // The lock should be the opposite of open, so equal values mean it is out of date.
        if (lock->activeSelf() == open) lock->SetActive(!open);
    }
}

}  // namespace skarvel
