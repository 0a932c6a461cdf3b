#pragma once
// One result line of the autopilot, read back strictly: it must be exactly
// "LEVEL won|lost stars=N coins=N lives=N game_s=X.X wall_s=Y.Y".

#include <cstdio>
#include <string>

namespace skarvel::test {

struct ResultLine {
    std::string level, outcome;
    int stars = -1, coins = -1, lives = -1;
    double gameSeconds = -1.0, wallSeconds = -1.0;
    bool won() const { return outcome == "won"; }
};

inline bool ParseResultLine(const std::string& line, ResultLine& out) {
    char level[32] = {}, outcome[8] = {};
    if (std::sscanf(line.c_str(), "%31s %7s stars=%d coins=%d lives=%d game_s=%lf wall_s=%lf", level, outcome, &out.stars,
                    &out.coins, &out.lives, &out.gameSeconds, &out.wallSeconds) != 7)
        return false;
    out.level = level;
    out.outcome = outcome;
    if (out.outcome != "won" && out.outcome != "lost") return false;
    // Written back the way the game writes it, the line must come out the same.
    char again[160];
    std::snprintf(again, sizeof again, "%s %s stars=%d coins=%d lives=%d game_s=%.1f wall_s=%.1f", level, outcome, out.stars,
                  out.coins, out.lives, out.gameSeconds, out.wallSeconds);
    return line == again;
}

}  // namespace skarvel::test
