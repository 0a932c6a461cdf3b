// The real skarvel-rooms answers the games' search for servers on loopback: a probe gets its
// name, version, game port and counts, never a byte more than the probe; anything that is not a
// probe is dropped without a word, and a flood of it leaves the rooms serving.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "ServerProcess.h"
#include "SkarvelVersion.h"
#include "server/protocol/DiscoveryWire.h"

namespace sk::net::test {
namespace {

namespace disc = sk::proto::discovery;

// A UDP socket on loopback that sends raw datagrams and reads what comes back.
class LoopbackSocket {
public:
    // sin_port stays zero, so the kernel picks a free port at the bind. Both the probes and their
    // answers then go through this one socket.
    LoopbackSocket() {
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~LoopbackSocket() { close(fd_); }
    void Send(uint16_t port, const std::vector<uint8_t>& bytes) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // Nothing comes back on a timeout or a socket error. A datagram of zero bytes is still a
    // datagram and gives an empty vector, so the two cases stay apart. Bytes past 2048 would be
    // cut off by recv.
    std::optional<std::vector<uint8_t>> Receive(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
        std::vector<uint8_t> buf(2048);
        const ssize_t n = recv(fd_, buf.data(), buf.size(), 0);
        if (n < 0) return std::nullopt;
        buf.resize(static_cast<size_t>(n));
        return buf;
    }

private:
    int fd_ = -1;
};

// The rooms with discovery on a free port, named for the test.
struct DiscoveringServer {
    // Port 0 leaves the choice to the system, so the test has to learn the real port from the
    // server's own output.
    ServerProcess process{{"--discovery-port", "0", "--name", "Test rooms"}};
    uint16_t discoveryPort = 0;
    // The port is parsed from the text SeenLine returns for that prefix. When the line is not
    // seen, discoveryPort stays 0, which is why the tests check it before they send.
    DiscoveringServer() {
        if (auto line = process.SeenLine("discovery on 127.0.0.1:")) discoveryPort = static_cast<uint16_t>(std::stoi(*line));
    }
};

TEST(Discovery, AProbeIsAnsweredWithTheGamePortNameVersionAndCounts) {
    DiscoveringServer server;
    ASSERT_TRUE(server.process.Serving());
    ASSERT_NE(server.discoveryPort, 0) << "no discovery line";
    LoopbackSocket s;
    s.Send(server.discoveryPort, disc::EncodeProbe(4242));
    auto bytes = s.Receive(2000);
    ASSERT_TRUE(bytes);
    // The answer's size is checked before it is decoded, on the raw datagram, because the limit
    // concerns the bytes on the wire and not the decoded fields.
    EXPECT_LE(bytes->size(), disc::kProbeSize) << "an answer larger than its probe";
    auto answer = disc::DecodeAnswer(bytes->data(), bytes->size());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->nonce, 4242u);
    EXPECT_EQ(answer->gamePort, server.process.Port());
    EXPECT_EQ(answer->name, "Test rooms");
    EXPECT_EQ(answer->version, SKARVEL_VERSION);
    EXPECT_EQ(answer->rooms, 0);
    EXPECT_EQ(answer->players, 0);

    // SetUpRoom returns once the creator's player list holds both clients, so the second probe is
    // sent to a server with one room and two players in it. The same socket is used again; the
    // first answer has already been read from it.
    TestClient a{server.process.Port(), "Ana"}, b{server.process.Port(), "Bo"};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    s.Send(server.discoveryPort, disc::EncodeProbe(7));
    bytes = s.Receive(2000);
    ASSERT_TRUE(bytes);
    answer = disc::DecodeAnswer(bytes->data(), bytes->size());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->rooms, 1);
    EXPECT_EQ(answer->players, 2);
}

TEST(Discovery, OffWithTheFlag) {
    ServerProcess server{{"--no-discovery"}};
    ASSERT_TRUE(server.Serving());
    EXPECT_FALSE(server.SeenLine("discovery on"));
}

// One case of the parameterized test. The name becomes the end of the test's name, so gtest needs
// it unique and made of letters, digits and underscores.
struct NotAProbe {
    const char* name;
    std::vector<uint8_t> bytes;
};

// A good probe cut short or padded with zeros to the given size. With kProbeSize - 1 or + 1 the
// contents are otherwise right, so only the length can get it dropped.
std::vector<uint8_t> Probe(size_t size) {
    std::vector<uint8_t> p = disc::EncodeProbe(1);
    p.resize(size, 0);
    return p;
}

// Flips one bit of the first byte and keeps the length, so a check of the size alone would let it
// through.
std::vector<uint8_t> WrongMagic() {
    std::vector<uint8_t> p = disc::EncodeProbe(1);
    p[0] ^= 0x20;
    return p;
}

class DiscoveryDrops : public ::testing::TestWithParam<NotAProbe> {};

// Sent just before a good probe: had it been answered, that answer would come first.
TEST_P(DiscoveryDrops, WhatIsNotAProbeGetsNoAnswer) {
    // Each case gets a fresh server, so no earlier datagram can account for an answer. The probes
    // built by Probe and WrongMagic carry nonce 1; an answer to one of them would be read first
    // and fail the comparison with 99.
    DiscoveringServer server;
    ASSERT_NE(server.discoveryPort, 0);
    LoopbackSocket s;
    s.Send(server.discoveryPort, GetParam().bytes);
    s.Send(server.discoveryPort, disc::EncodeProbe(99));
    auto bytes = s.Receive(2000);
    ASSERT_TRUE(bytes);
    auto answer = disc::DecodeAnswer(bytes->data(), bytes->size());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->nonce, 99u) << "the datagram before the probe was answered";
    // The first check would miss an answer that came after the good one, so the socket has to stay
    // silent for another 100 ms.
    EXPECT_FALSE(s.Receive(100)) << "more than one answer";
}

INSTANTIATE_TEST_SUITE_P(Discovery, DiscoveryDrops, ::testing::Values(
    NotAProbe{"empty", {}},
    NotAProbe{"magicAlone", Probe(8)},
    NotAProbe{"oneByteShort", Probe(disc::kProbeSize - 1)},
    NotAProbe{"oneByteLong", Probe(disc::kProbeSize + 1)},
    NotAProbe{"wrongMagic", WrongMagic()},
    NotAProbe{"anAnswer", disc::EncodeAnswer({1, 27960, 0, 0, "Echo", "1"})}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Discovery, AFloodOfGarbageLeavesTheRoomsServingAndTheProbeAnswered) {
    DiscoveringServer server;
    ASSERT_NE(server.discoveryPort, 0);
    LoopbackSocket s;
    // The seed is fixed, so every run sends the same lengths and bytes and a failure can be
    // repeated.
    std::mt19937 rng(19);
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 0 to twice the probe size less one, so the junk falls below, at and
        // above the length of a real probe.
        std::vector<uint8_t> junk(rng() % (disc::kProbeSize * 2));
        for (uint8_t& b : junk) b = static_cast<uint8_t>(rng());
        s.Send(server.discoveryPort, junk);
    }
    // The client connects right after the flood, without a pause, so entering a room is tried
    // while garbage may still be queued.
    TestClient a{server.process.Port(), "Ana"};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {}));
    // What the kernel still held of the flood goes first; then the probe's answer.
    s.Send(server.discoveryPort, disc::EncodeProbe(5));
    std::optional<disc::Answer> answer;
    // UDP may drop a probe when the server's receive buffer is full, so each silent 200 ms sends
    // another, for at most 50 tries or about ten seconds. The repeats all carry nonce 5, so it
    // doesn't matter which of them is answered.
    for (int tries = 0; tries < 50 && !answer; ++tries) {
        if (auto bytes = s.Receive(200)) answer = disc::DecodeAnswer(bytes->data(), bytes->size());
        else s.Send(server.discoveryPort, disc::EncodeProbe(5));
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->nonce, 5u);
    EXPECT_EQ(answer->rooms, 1);
}

} // namespace
} // namespace sk::net::test
