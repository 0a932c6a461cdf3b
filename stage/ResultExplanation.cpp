/*
 * Builds the result screen's lines as plain strings from the values passed in, with no state kept
 * between calls.
 */
#include "stage/ResultExplanation.h"

#include <cmath>
#include <cstdio>

namespace skarvel {

namespace {
std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }
const char* Mark(bool got) { return got ? "\u2713 " : "\u2717 "; }
}  // namespace

// Zero hearts still gives a full sum: 12 coins and 0 hearts end in "= 0 coins".
std::string ResultExplanation::PayoutSum(int coins, int hearts) {
    if (coins <= 0) return "No coins picked up";
    return Plural(coins, "coin", "coins") + " \u00d7 " + Plural(hearts, "heart", "hearts") + " = " +
           Plural(coins * hearts, "coin", "coins");
}

// Rounds down, so 62.9 s reads 1:02; zero and negative times read 0:00.
std::string ResultExplanation::Clock(float seconds) {
    const int whole = seconds <= 0.0f ? 0 : static_cast<int>(std::floor(seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", whole / 60, whole % 60);
    return buf;
}

// A win without a known time gives an empty string, and a loss without a reason falls back to
// "Level lost".
std::string ResultExplanation::TimeLine(float seconds, bool won, const std::string& reason) {
    if (won) return seconds > 0.0f ? "Finished in " + Clock(seconds) : std::string();
    const std::string why = reason.empty() ? std::string("Level lost") : reason;
    return seconds > 0.0f ? why + " after " + Clock(seconds) : why;
}

// The second and third marks also need the win, so a lost level shows three crosses whatever the
// other flags say.
std::string ResultExplanation::StarRules(bool won, bool cleanLife, bool cleanTime) {
    return std::string(Mark(won)) + "Finished   " + Mark(won && cleanLife) + "No life lost   " +
           Mark(won && cleanTime) + "Over " + std::to_string(kTimeStarSeconds) + " s left";
}

}  // namespace skarvel
