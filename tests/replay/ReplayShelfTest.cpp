// The shelf keeps the last run of a level and its best: the quickest win, ties to more stars.

#include <filesystem>

#include <gtest/gtest.h>

#include "replay/ReplayShelf.h"

namespace skarvel::test {
namespace {

// Files made-up runs of level B3 one after another on a shelf in an emptied temporary folder, then
// checks which of them the shelf holds as best. No game is played: the runs carry only the
// outcome, time, stars and result line. The order within a case matters, since whether a run
// becomes the best depends on those kept before it.
ReplayRun Run(bool won, double seconds, int stars) {
    ReplayRun r;
    r.level = "B3";
    r.won = won;
    r.seconds = seconds;
    r.stars = stars;
    r.resultLine = "B3 " + std::string(won ? "won" : "lost");
    return r;
}

struct KeepCase {
    const char* name;
    std::vector<ReplayRun> runs;
    double bestSeconds;   // -1: no best
    bool lastBecameBest;
};

class ShelfKeeps : public ::testing::TestWithParam<KeepCase> {};

TEST_P(ShelfKeeps, TheBestOnlyImproves) {
    const auto dir = std::filesystem::temp_directory_path() / ("skarvel-shelf-" + std::string(GetParam().name));
    std::filesystem::remove_all(dir);
    ReplayShelf shelf(dir.string());
    bool best = false;
    std::string error;
    // Each call overwrites best, so after the loop it holds the answer for the last run alone.
    for (const auto& r : GetParam().runs) best = shelf.Keep(r, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(best, GetParam().lastBecameBest);
    EXPECT_DOUBLE_EQ(shelf.BestSeconds("B3"), GetParam().bestSeconds);
    EXPECT_TRUE(std::filesystem::exists(shelf.LastPath("B3")));
    std::filesystem::remove_all(dir);
}

// In both tie cases the best time stays 41.5, so only the flag tells them apart: 2 stars after 1
// takes the place, 1 after 2 does not. Time comes before stars, so 41.5 s with 1 star beats 50 s
// with 3, and a loss in 10 s replaces nothing.
INSTANTIATE_TEST_SUITE_P(
    Replay, ShelfKeeps,
    ::testing::Values(KeepCase{"aLossIsNoBest", {Run(false, 30, 0)}, -1.0, false},
                      KeepCase{"firstWin", {Run(false, 30, 0), Run(true, 50, 1)}, 50.0, true},
                      KeepCase{"quickerWinReplaces", {Run(true, 50, 3), Run(true, 41.5, 1)}, 41.5, true},
                      KeepCase{"slowerWinDoesNot", {Run(true, 41.5, 1), Run(true, 50, 3)}, 41.5, false},
                      KeepCase{"lossAfterBestKeepsIt", {Run(true, 41.5, 1), Run(false, 10, 0)}, 41.5, false},
                      KeepCase{"tieGoesToMoreStars", {Run(true, 41.5, 1), Run(true, 41.5, 2)}, 41.5, true},
                      KeepCase{"tieWithFewerStars", {Run(true, 41.5, 2), Run(true, 41.5, 1)}, 41.5, false}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace skarvel::test
