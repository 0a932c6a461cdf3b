// Whole online races: a real room server on loopback and one headless skarvel process per racer,
// each with its own save. Every racer reaches its result line and every save's keys come out as
// the race's rules settle them: the master client stakes one key at the start, a racer still in
// the race at its end wins 2 keys (3 in a room of four), a racer who was put out loses one.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "race/RaceBench.h"

namespace skarvel::test {
namespace {

constexpr int kStartKeys = 5;
constexpr double kRaceWall = 300.0;   // every racer has its own, shorter limits: this only stops a hang

std::string Nick(size_t i) {
    static const char* names[] = {"Ana", "Bob", "Cid", "Dee"};
    return names[i];
}

struct RaceCase {
    const char* name;
    const char* level;
    // Per racer, the first being the room's creator and master: whether it runs into the lake
    // until out instead of racing.
    std::vector<bool> givesUp;
};

// The keys a save holds after a race, by the race's outcome for that player.
int KeysAfter(bool master, bool won, int players) {
    const int stake = master ? 1 : 0;
    return kStartKeys - stake + (won ? (players == 4 ? 3 : 2) : -1);
}

class WholeRace : public ::testing::TestWithParam<RaceCase> {};

TEST_P(WholeRace, EveryRacerReachesItsResultAndTheKeysSettleByTheRules) {
    const RaceCase& c = GetParam();
    const int players = static_cast<int>(c.givesUp.size());
    RaceBench bench(c.name);
    ASSERT_TRUE(bench.serving());
    for (int i = 0; i < players; ++i) bench.AddRacer(Nick(static_cast<size_t>(i)), kStartKeys);
    auto flags = [&](size_t i) { return c.givesUp[i] ? std::vector<std::string>{"--give-up"} : std::vector<std::string>{}; };
    // The creator first, so the others find its room in the list.
    ASSERT_TRUE(bench.Launch(0, c.level, players, flags(0)));
    ASSERT_TRUE(bench.WaitForMessage(0, "in room", 30.0)) << bench.Report();
    for (size_t i = 1; i < c.givesUp.size(); ++i) ASSERT_TRUE(bench.Launch(i, c.level, players, flags(i)));
    ASSERT_TRUE(bench.WaitAll(kRaceWall)) << "a racer hung\n" << bench.Report();

    int winners = 0;
    for (size_t i = 0; i < bench.size(); ++i) {
        Racer& r = bench.racer(i);
        SCOPED_TRACE(r.nickname);
        EXPECT_EQ(r.process.code(), 0) << bench.Report();
        RaceLine line;
        ASSERT_TRUE(ParseRaceLine(r.Out(), line)) << "one RACE line: " << bench.Report();
        EXPECT_EQ(line.level, c.level);
        // A racer who gives up is out; with a single racer left it is the one still in. Racers
        // side by side may put each other out with stones, so their outcome is the race's own.
        const int racing = static_cast<int>(std::count(c.givesUp.begin(), c.givesUp.end(), false));
        if (c.givesUp[i]) {
            EXPECT_FALSE(line.won()) << bench.Report();
        } else if (racing == 1) {
            EXPECT_TRUE(line.won()) << bench.Report();
        }
        winners += line.won() ? 1 : 0;
        EXPECT_EQ(line.keysWon, line.won() ? (players == 4 ? 3 : 2) : 0);
        const int expected = KeysAfter(r.Master(), line.won(), players);
        EXPECT_EQ(line.keys, expected) << bench.Report();
        EXPECT_EQ(r.Saved("Keys"), expected) << "the save holds what the line says";
    }
    EXPECT_GE(winners, 1) << "a race ends with someone still in it";
}

// E4 is a plain arrival course, D2 a star hunt.
const std::vector<RaceCase> kRaces = {
    // Two racers: the first arrival (or full collection) ends it, or the first racer out does.
    {"arrival2", "E4", {false, false}},
    {"stars2", "D2", {false, false}},
    // Three: arrivals alone never end it; two racers out do.
    {"arrival3", "E4", {false, true, true}},
    {"stars3", "D2", {true, false, true}},
    // Four: three out end it; the one left wins 3.
    {"arrival4", "E4", {false, true, true, true}},
    {"stars4", "D2", {true, true, false, true}},
};

INSTANTIATE_TEST_SUITE_P(Race, WholeRace, ::testing::ValuesIn(kRaces), [](const auto& i) { return std::string(i.param.name); });

TEST(RaceMasterLeaves, TheOthersRaceOnToTheirResult) {
    // The server drops a silent client after a second, so the room shrinks while the race runs.
    RaceBench bench("masterleaves", {"--timeout-ms", "1000"});
    ASSERT_TRUE(bench.serving());
    for (size_t i = 0; i < 3; ++i) bench.AddRacer(Nick(i), kStartKeys);
    ASSERT_TRUE(bench.Launch(0, "E4", 3));
    ASSERT_TRUE(bench.WaitForMessage(0, "in room", 30.0)) << bench.Report();
    ASSERT_TRUE(bench.Launch(1, "E4", 3));
    ASSERT_TRUE(bench.Launch(2, "E4", 3));
    for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(bench.WaitForMessage(i, "racing E4", 90.0)) << bench.Report();
    size_t master = 0;
    while (master < 3 && !bench.racer(master).Master()) ++master;
    ASSERT_LT(master, 3u) << bench.Report();
    bench.racer(master).process.Kill();
    ASSERT_TRUE(bench.WaitAll(kRaceWall)) << bench.Report();

    EXPECT_EQ(bench.racer(master).Saved("Keys"), kStartKeys - 1) << "the master's stake was paid before it left";
    int winners = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (i == master) continue;
        Racer& r = bench.racer(i);
        SCOPED_TRACE(r.nickname);
        EXPECT_EQ(r.process.code(), 0) << bench.Report();
        RaceLine line;
        ASSERT_TRUE(ParseRaceLine(r.Out(), line)) << bench.Report();
        // Two left in the room: the race ends as a two-player race does, and pays as one.
        winners += line.won() ? 1 : 0;
        EXPECT_EQ(line.keys, KeysAfter(false, line.won(), 2)) << bench.Report();
        EXPECT_EQ(r.Saved("Keys"), KeysAfter(false, line.won(), 2));
    }
    EXPECT_GE(winners, 1);
}

}  // namespace
}  // namespace skarvel::test
