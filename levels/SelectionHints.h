#pragma once
// Says, on the level selection, why a press did nothing: a floor that is still locked shows a lock,
// and pressing towards it tells which win opens it; a tile pressed with no attempts left tells
// when the next one arrives. A refusal with no word leaves a player thinking the game is stuck.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "levels/ParametreLevels.h"

namespace sk {
class Text;
}

namespace skarvel {

class GestionNiveau;
class GestionGame;

class SelectionHints : public sk::Component {
public:
    SelectionHints();

    sk::Ref<sk::Text> TxtHint;        // the hint line under the strip
    float seconds = 4.0f;             // how long a hint stays

    // Shows a hint for `seconds`.
    void Say(const std::string& hint);
    // Explains why floor `letter` did not open.
    void ExplainLockedFloor(const std::string& letter);
    // Explains a tile pressed with no attempts left.
    void ExplainNoAttempts();

    // "Floor C opens when you win B10" ("Floor G: more levels coming soon" for a placeholder
    // floor; "" for a floor that is open).
    static std::string FloorHint(const std::vector<LevelPtr>& catalogue, const std::string& letter);
    // "No attempts left: next in 12:34" (minutes may pass 59); without a running refill clock
    // "No attempts left".
    static std::string NoAttemptsHint(long long millisecondsLeft);

    // The hint for the world's selection, when there is one on screen.
    static SelectionHints* Of(sk::World& world);

    void Update() override;

private:
    GestionNiveau* Selection();
    sk::Sequence ClearLater(int id);

    sk::Ref<GestionNiveau> selection_;
    int said_ = 0;   // counts hints, so only the newest clears the line
};

}  // namespace skarvel
