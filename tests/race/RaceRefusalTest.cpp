// The online bot's refusals: a level that cannot be raced and a server that does not answer are
// said on stderr and end with status 2, before any key is staked; so are command lines that
// cannot make a race.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "race/RaceBench.h"
#include "support/CommandRun.h"

namespace skarvel::test {
namespace {

constexpr int kStartKeys = 5;

// A UDP port on loopback that nothing listens on (taken and given back at once).
int SilentPort() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

struct Refusal {
    const char* name;
    const char* level;
    bool server;          // a server is there
    const char* says;     // on stderr
};

class RaceRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(RaceRefused, SaysWhyAndExitsWithStatusTwoWithoutALine) {
    const Refusal& c = GetParam();
    RaceBench bench(c.name);
    ASSERT_TRUE(bench.serving());
    Racer& ana = bench.AddRacer("Ana", kStartKeys);
    if (!c.server) ana.server = "127.0.0.1:" + std::to_string(SilentPort());
    ASSERT_TRUE(bench.Launch(0, c.level, 2));
    ASSERT_TRUE(bench.WaitAll(60.0)) << bench.Report();
    EXPECT_EQ(bench.racer(0).process.code(), 2) << bench.Report();
    EXPECT_EQ(bench.racer(0).Out(), "");
    EXPECT_NE(bench.racer(0).Err().find(c.says), std::string::npos) << bench.Report();
    EXPECT_EQ(bench.racer(0).Saved("Keys"), kStartKeys) << "nothing was staked";
}

const std::vector<Refusal> kRefusals = {
    {"soloLevel", "A1", true, "A1 cannot be raced online here"},
    {"unknownLevel", "Z9", true, "Z9 cannot be raced online here"},
    {"noServer", "E4", false, "no room server answered"},
};

INSTANTIATE_TEST_SUITE_P(Race, RaceRefused, ::testing::ValuesIn(kRefusals), [](const auto& i) { return std::string(i.param.name); });

// Command lines that cannot make an online race are refused before anything starts.
struct BadFlags {
    const char* name;
    const char* args;
    const char* says;
};

class RaceFlagsRefused : public ::testing::TestWithParam<BadFlags> {};

TEST_P(RaceFlagsRefused, SaysWhichFlagIsMissingAndExitsNonZero) {
    const sktest::CommandResult r = sktest::RunCommand(std::string(SKARVEL_BINARY) + " --headless " + GetParam().args + " 2>&1");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("RACE "), std::string::npos);
    EXPECT_NE(r.out.find(GetParam().says), std::string::npos) << r.out;
}

const std::vector<BadFlags> kBadFlags = {
    {"onlineWithoutBot", "--online --room E4 --players 2", "--online needs --bot"},
    {"noRoom", "--online --bot --players 2", "--online needs --room LEVEL and --players N"},
    {"noPlayers", "--online --bot --room E4", "--online needs --room LEVEL and --players N"},
    {"fivePlayers", "--online --bot --room E4 --players 5", "--players"},
    {"roomWithoutOnline", "--bot --play A1 --room E4", "need --online"},
    {"withPlay", "--online --bot --room E4 --players 2 --play A1", "takes neither --play nor --campaign"},
};

INSTANTIATE_TEST_SUITE_P(Race, RaceFlagsRefused, ::testing::ValuesIn(kBadFlags), [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace skarvel::test
