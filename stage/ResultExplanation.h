#pragma once
// The lines of the result screen that say what happened, in words a player reads at a glance: the
// payout as a sum, how long the level took or why it was lost, and what each star asks.

#include <string>

namespace skarvel {

class ResultExplanation {
public:
    // The third star is lost once the countdown shows this many seconds or fewer.
    static constexpr int kTimeStarSeconds = 30;

    // "12 coins x 3 hearts = 36 coins"; "No coins picked up" for none.
    static std::string PayoutSum(int coins, int hearts);
    // "Finished in 0:42"; lost: "Time ran out after 1:02" (the reason alone when the time is not known).
    static std::string TimeLine(float seconds, bool won, const std::string& reason);
    // One mark per star and what it asks: "✓ Finished   ✓ No life lost   ✗ Over 30 s left".
    static std::string StarRules(bool won, bool cleanLife, bool cleanTime);
    // Seconds as m:ss.
    static std::string Clock(float seconds);
};

}  // namespace skarvel
