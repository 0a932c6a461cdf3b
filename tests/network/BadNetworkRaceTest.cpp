// Whole online races over a bad network: the real skarvel-rooms in one network namespace and one
// headless skarvel process per racer in the two others (see NetnsLab), half the racers on each
// slow, jittery and lossy link. Every racer must reach its result with the same standings as the
// others and its save's keys settled as the race's rules combine them. It needs root (to make
// namespaces) and skips with the reason otherwise.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "NetnsLab.h"
#include "race/RaceBench.h"
#include "services/network/EnetNetworkService.h"

namespace sk::net::test {
namespace {

using skarvel::test::KeysAfterRace;
using skarvel::test::RaceBench;
using skarvel::test::RaceLine;

constexpr int kServerPort = 27961;
constexpr int kStartKeys = 5;

struct GameRaceCase {
    const char* name;
    const char* delay;   // each way: half the round trip, and its jitter
    int percent;         // datagrams lost each way on every racers' side
    double leastRoundTrip;   // seconds: proof that the slow wire is in the path
    // Per racer, the first being the room's creator: whether it runs into the lake until out.
    std::vector<bool> givesUp;
};

// The lowest round trip of the game client's own clock probes from one racers' side.
double RoundTrip(NetnsLab& lab, int side) {
    NetworkSettings s;
    s.host = lab.ServerHost(side);
    s.port = kServerPort;
    s.embedServerOnLoopback = false;
    lab.Enter(side);
    EnetNetworkService probe(s);
    probe.SetNickname("probe");
    probe.ConnectUsingSettings();
    lab.Home();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end && probe.ClockSamples() < 8) {
        probe.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return probe.ClockRoundTrip();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BadNetworkGameRace : public ::testing::TestWithParam<GameRaceCase> {};

TEST_P(BadNetworkGameRace, CompletesOnEveryDeviceWithTheKeysSettledByTheRules) {
    if (const std::string why = NetnsLab::Unavailable(true); !why.empty()) GTEST_SKIP() << why;
    const GameRaceCase& c = GetParam();
    const int players = static_cast<int>(c.givesUp.size());
    NetnsLab lab;
    ASSERT_TRUE(lab.Build(c.delay)) << lab.error;
    RaceBench bench(std::string("badnet-") + c.name, {}, false);
    const std::string serverLog = (bench.folder() / "server.log").string();
    lab.StartServer(kServerPort, {}, serverLog);
    auto report = [&] { return bench.Report() + "--- server\n" + ReadAll(serverLog); };
    lab.Loss(1, c.percent);
    lab.Loss(2, c.percent);
    const double rtt[2] = {RoundTrip(lab, 1), RoundTrip(lab, 2)};
    for (double t : rtt) ASSERT_GT(t, c.leastRoundTrip) << "the slow wire is not in the path (or the server never answered)";

    static const char* names[] = {"Ana", "Bob", "Cid", "Dee"};
    for (int i = 0; i < players; ++i) {
        skarvel::test::Racer& r = bench.AddRacer(names[i], kStartKeys);
        const int side = 1 + i % 2;
        r.server = lab.ServerHost(side) + ":" + std::to_string(kServerPort);
        r.launcher = lab.Exec(side);
    }
    auto flags = [&](size_t i) { return c.givesUp[i] ? std::vector<std::string>{"--give-up"} : std::vector<std::string>{}; };
    // A first handshake over this line can fail outright: the racer never reaches a room and its
    // game says "the room server would not take the player", as its menu would. A player presses
    // ONLINE RACE again; so does the bench, once a racer, and says so.
    auto enter = [&](size_t i) {
        if (!bench.Launch(i, "E4", players, flags(i))) return false;
        if (bench.WaitForMessage(i, "in room", 60.0)) return true;
        skarvel::test::Racer& r = bench.racer(i);
        if (r.process.code() != 2 || r.Err().find("would not take the player") == std::string::npos) return !r.process.Exited();
        std::printf("%s: %s was not taken on its first try over the lossy line; launched again\n", c.name, r.nickname.c_str());
        return bench.Launch(i, "E4", players, flags(i)) && bench.WaitForMessage(i, "in room", 60.0);
    };
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(enter(0)) << report();
    for (size_t i = 1; i < bench.size(); ++i) ASSERT_TRUE(enter(i)) << report();
    ASSERT_TRUE(bench.WaitAll(300.0)) << "a racer hung\n" << report();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<RaceLine> lines(bench.size());
    int winners = 0;
    for (size_t i = 0; i < bench.size(); ++i) {
        skarvel::test::Racer& r = bench.racer(i);
        SCOPED_TRACE(r.nickname);
        EXPECT_EQ(r.process.code(), 0) << report();
        ASSERT_TRUE(skarvel::test::ParseRaceLine(r.Out(), lines[i])) << report();
        EXPECT_EQ(lines[i].standings, lines[0].standings) << "every device shows the same standings\n" << report();
        if (c.givesUp[i]) {
            EXPECT_FALSE(lines[i].in()) << report();
        }
        const int expected = KeysAfterRace(kStartKeys, r.Master(), lines[i].in(), players);
        EXPECT_EQ(lines[i].keysWon, lines[i].in() ? (players == 4 ? 3 : 2) : 0);
        EXPECT_EQ(lines[i].keys, expected) << report();
        EXPECT_EQ(r.Saved("Keys"), expected) << "the save holds what the line says";
        winners += lines[i].won() ? 1 : 0;
    }
    EXPECT_EQ(lines[0].standings.size(), bench.size()) << report();
    EXPECT_EQ(winners, 1) << report();
    std::printf("%s: round trip %.0f / %.0f ms, %d%% loss, race %.1f s from the first launch, winner \"%s\"\n", c.name, rtt[0] * 1000,
                rtt[1] * 1000, c.percent, wall, lines[0].standings.empty() ? "" : lines[0].standings[0].c_str());
}

// E4 is a plain arrival course. In the four-racer room three go out, so the race's end does not
// hang on arrivals over the slow line alone.
const std::vector<GameRaceCase> kRaces = {
    {"two100ms", "50+10", 5, 0.08, {false, false}},
    {"four100ms", "50+10", 5, 0.08, {false, true, true, true}},
    {"two250ms", "125+25", 10, 0.2, {false, false}},
};

INSTANTIATE_TEST_SUITE_P(Race, BadNetworkGameRace, ::testing::ValuesIn(kRaces), [](const auto& i) { return std::string(i.param.name); });

} // namespace
} // namespace sk::net::test
