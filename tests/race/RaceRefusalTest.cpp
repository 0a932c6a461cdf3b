// The online bot's refusals: a level that cannot be raced and a server that does not answer are
// said on stderr and end with status 2, before any key is staked.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "race/RaceBench.h"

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

}  // namespace
}  // namespace skarvel::test
