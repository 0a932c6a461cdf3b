// Whole online races: a real room server on loopback and one headless skarvel process per racer,
// each with its own save. Every racer reaches its result, reads its true place there (the first to
// the goal first, the racers out last) in standings that are the same on every device, and every
// save's keys come out as the race's rules settle them: the master client stakes one key at the
// start, a racer still in the race at its end wins 2 keys (3 in a room of four), whatever its
// place, and a racer who was put out loses one.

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

// The keys a save holds after a race, by whether the player was still in it at the end.
int KeysAfter(bool master, bool in, int players) { return KeysAfterRace(kStartKeys, master, in, players); }

// A standings row as the result screen shows it: "2nd Bob 3/5 - +2".
struct Row {
    std::string place, name, taken, time, keys;
};

Row Split(const std::string& line) {
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        const size_t end = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    Row r;
    if (words.size() < 5) return r;
    r.place = words[0];
    r.name = words[1];
    r.time = words[words.size() - 2];
    r.keys = words.back();
    for (size_t i = 2; i + 2 < words.size(); ++i) r.taken += (r.taken.empty() ? "" : " ") + words[i];
    return r;
}

std::string Ordinal(int n) { return std::to_string(n) + (n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th"); }

class WholeRace : public ::testing::TestWithParam<RaceCase> {};

TEST_P(WholeRace, EveryRacerReadsItsTruePlaceAndTheKeysSettleByTheRules) {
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

    std::vector<RaceLine> lines(bench.size());
    for (size_t i = 0; i < bench.size(); ++i) {
        Racer& r = bench.racer(i);
        SCOPED_TRACE(r.nickname);
        EXPECT_EQ(r.process.code(), 0) << bench.Report();
        ASSERT_TRUE(ParseRaceLine(r.Out(), lines[i])) << "one RACE line and the standings: " << bench.Report();
        EXPECT_EQ(lines[i].level, c.level);
    }
    // Every device shows the same standings, one row a racer.
    const std::vector<std::string>& table = lines[0].standings;
    ASSERT_EQ(table.size(), bench.size()) << bench.Report();
    for (const RaceLine& l : lines) EXPECT_EQ(l.standings, table) << bench.Report();
    std::vector<Row> rows;
    for (const std::string& t : table) rows.push_back(Split(t));
    const int racing = static_cast<int>(std::count(c.givesUp.begin(), c.givesUp.end(), false));
    int winners = 0;
    for (size_t i = 0; i < bench.size(); ++i) {
        Racer& r = bench.racer(i);
        const RaceLine& line = lines[i];
        SCOPED_TRACE(r.nickname);
        // The device's own place is where its racer stands in the table, and only the first won.
        ASSERT_GE(line.place, line.in() ? 1 : 0);
        if (line.in()) {
            ASSERT_LE(line.place, players);
            EXPECT_EQ(rows[static_cast<size_t>(line.place - 1)].name, r.nickname) << bench.Report();
            EXPECT_EQ(rows[static_cast<size_t>(line.place - 1)].place, Ordinal(line.place));
            EXPECT_EQ(line.won(), line.place == 1) << bench.Report();
        }
        winners += line.won() ? 1 : 0;
        // A racer who gives up is out; with a single racer left it is the one still in. Racers
        // side by side may put each other out with stones, so their outcome is the race's own.
        if (c.givesUp[i]) {
            EXPECT_FALSE(line.in()) << bench.Report();
        } else if (racing == 1) {
            EXPECT_TRUE(line.won()) << bench.Report();
        }
        EXPECT_EQ(line.keysWon, line.in() ? (players == 4 ? 3 : 2) : 0);
        const int expected = KeysAfter(r.Master(), line.in(), players);
        EXPECT_EQ(line.keys, expected) << bench.Report();
        EXPECT_EQ(r.Saved("Keys"), expected) << "the save holds what the line says";
        // Its row shows what the race paid it.
        auto own = std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.name == r.nickname; });
        ASSERT_NE(own, rows.end()) << bench.Report();
        EXPECT_EQ(own->keys, line.in() ? "+" + std::to_string(line.keysWon) : "-1");
        EXPECT_EQ(own->time == "out", !line.in());
    }
    EXPECT_EQ(winners, 1) << "one first place\n" << bench.Report();
    // The racers out stand last; when nobody went out, the race ended on the first place's goal.
    bool seenOut = false;
    for (const Row& row : rows) {
        if (row.time == "out") seenOut = true;
        else EXPECT_FALSE(seenOut) << "a racer in stands below a racer out\n" << bench.Report();
    }
    if (!seenOut) {
        EXPECT_NE(rows[0].time, "-") << "the first finished\n" << bench.Report();
        // A star race is won by the one who took them all.
        const size_t slash = rows[0].taken.find('/');
        if (slash != std::string::npos) {
            EXPECT_EQ(rows[0].taken.substr(0, slash), rows[0].taken.substr(slash + 1)) << bench.Report();
            // Two bots on one route can both complete the set, the second while the first one's goal is
            // still on its way; the first to complete it stands first, and nobody took more.
            const int all = std::stoi(rows[0].taken.substr(slash + 1));
            for (size_t i = 1; i < rows.size(); ++i)
                EXPECT_LE(std::stoi(rows[i].taken.substr(0, rows[i].taken.find('/'))), all) << bench.Report();
        }
    }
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
        EXPECT_EQ(line.keys, KeysAfter(false, line.in(), 2)) << bench.Report();
        EXPECT_EQ(r.Saved("Keys"), KeysAfter(false, line.in(), 2));
        // The racer who left stays in the standings, out.
        EXPECT_EQ(line.standings.size(), 3u) << bench.Report();
    }
    EXPECT_EQ(winners, 1);
}

TEST(RaceAgain, BothRacersPressItAndRaceTheSameLevelAgainInOneRoom) {
    RaceBench bench("again");
    ASSERT_TRUE(bench.serving());
    for (size_t i = 0; i < 2; ++i) bench.AddRacer(Nick(i), kStartKeys);
    const std::vector<std::string> again = {"--race-again", "1", "--timeout", "280"};
    ASSERT_TRUE(bench.Launch(0, "E4", 2, again));
    ASSERT_TRUE(bench.WaitForMessage(0, "in room", 30.0)) << bench.Report();
    ASSERT_TRUE(bench.Launch(1, "E4", 2, again));
    ASSERT_TRUE(bench.WaitAll(2 * kRaceWall)) << "a racer hung\n" << bench.Report();

    std::vector<std::vector<RaceLine>> races(2);
    for (size_t i = 0; i < 2; ++i) {
        Racer& r = bench.racer(i);
        SCOPED_TRACE(r.nickname);
        EXPECT_EQ(r.process.code(), 0) << bench.Report();
        ASSERT_TRUE(ParseRaceLines(r.Out(), races[i])) << bench.Report();
        ASSERT_EQ(races[i].size(), 2u) << "two results: " << bench.Report();
        // Both races in the one room the two met in.
        const std::string err = r.Err();
        const size_t first = err.find("in room "), second = err.find("in room ", first + 1);
        ASSERT_NE(second, std::string::npos) << bench.Report();
        auto roomAt = [&](size_t at) { return err.substr(at + 8, err.find_first_of(" \n", at + 8) - at - 8); };
        EXPECT_EQ(roomAt(first), roomAt(second)) << bench.Report();
        EXPECT_NE(err.find("racing again"), std::string::npos);
    }
    int keys[2] = {kStartKeys, kStartKeys};
    for (size_t race = 0; race < 2; ++race) {
        // Each race has its one winner and the same standings on both devices.
        EXPECT_EQ(races[0][race].standings, races[1][race].standings) << bench.Report();
        EXPECT_EQ(races[0][race].standings.size(), 2u) << bench.Report();
        EXPECT_EQ(races[0][race].won() + races[1][race].won(), 1) << bench.Report();
        for (size_t i = 0; i < 2; ++i) {
            const RaceLine& l = races[i][race];
            EXPECT_EQ(l.level, "E4");
            keys[i] += (l.in() ? 2 : -1) - (bench.racer(i).Master() ? 1 : 0);
            EXPECT_EQ(l.keys, keys[i]) << "race " << race + 1 << ": " << bench.Report();
        }
    }
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(bench.racer(i).Saved("Keys"), keys[i]);
}

TEST(RaceServerGone, EveryRacerIsToldInAUsableMenu) {
    RaceBench bench("servergone");
    ASSERT_TRUE(bench.serving());
    for (size_t i = 0; i < 2; ++i) bench.AddRacer(Nick(i), kStartKeys);
    ASSERT_TRUE(bench.Launch(0, "E4", 2));
    ASSERT_TRUE(bench.WaitForMessage(0, "in room", 30.0)) << bench.Report();
    ASSERT_TRUE(bench.Launch(1, "E4", 2));
    for (size_t i = 0; i < 2; ++i) ASSERT_TRUE(bench.WaitForMessage(i, "racing E4", 90.0)) << bench.Report();
    bench.server().Kill();
    // The link counts as lost after its silence limit; the menu is back, buttons up, and says so.
    ASSERT_TRUE(bench.WaitAll(60.0)) << bench.Report();
    for (size_t i = 0; i < 2; ++i) {
        Racer& r = bench.racer(i);
        SCOPED_TRACE(r.nickname);
        EXPECT_EQ(r.process.code(), 2) << bench.Report();
        EXPECT_NE(r.Err().find("the menu says \"Lost the connection to the server\""), std::string::npos) << bench.Report();
        EXPECT_EQ(r.Out().find("RACE "), std::string::npos);
    }
}

}  // namespace
}  // namespace skarvel::test
