// Connection slots against the real skarvel-rooms: connects that are never answered, many links
// from one address and links that never say hello must not keep other players out.
#include <arpa/inet.h>
#include <enet/protocol.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "RawClient.h"
#include "ServerProcess.h"

namespace sk::net::test {
namespace {

// Sends transport connect requests from `from` and never answers the server: what a forged
// source, or a client that vanishes mid-handshake, looks like to the server.
void ForgeConnects(uint16_t port, const char* from, int count) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count; ++i) {
        uint8_t datagram[4 + sizeof(ENetProtocolConnect)] = {};
        const uint16_t peer = htons(int{ENET_PROTOCOL_MAXIMUM_PEER_ID} | int{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME});
        const uint16_t sent = htons(static_cast<uint16_t>(i));
        std::memcpy(datagram, &peer, 2);
        std::memcpy(datagram + 2, &sent, 2);
        ENetProtocolConnect c{};
        c.header.command = static_cast<uint8_t>(int{ENET_PROTOCOL_COMMAND_CONNECT} | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE});
        c.header.channelID = 0xFF;
        c.header.reliableSequenceNumber = htons(1);
        c.incomingSessionID = c.outgoingSessionID = 0xFF;
        c.mtu = htonl(1400);
        c.windowSize = htonl(32768);
        c.channelCount = htonl(proto::kChannelCount);
        c.packetThrottleInterval = htonl(5000);
        c.packetThrottleAcceleration = c.packetThrottleDeceleration = htonl(2);
        c.connectID = htonl(0x5000u + static_cast<uint32_t>(i));   // each a connect of its own
        std::memcpy(datagram + 4, &c, sizeof c);
        sendto(fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    close(fd);
}

TEST(ConnectionSlots, ForgedConnectsFromOneAddressNeitherLockOthersOutNorHoldTheirSlots) {
    // Fewer slots than forged connects: unguarded, every slot would be held for the transport's
    // 30 s of handshake retries.
    ServerProcess server({"--max-clients", "32"});
    ASSERT_TRUE(server.Serving());
    ForgeConnects(server.Port(), "127.0.0.2", 200);
    TestClient a{server.Port()}, b{server.Port()};
    EXPECT_TRUE(SetUpRoom("A4-1000", 2, a, {&b})) << "players of another address get in at once";
    // The forged address itself is let in again once its unanswered handshakes are given up
    // (after the few seconds a real handshake over a lossy line may need). The client's own connect
    // retries back off, each wait about twice the last, so on a busy machine the slot frees just after one
    // retry and the client gets in at the next: give it that one.
    RawClient again{server.Port(), "127.0.0.2"};
    EXPECT_TRUE(again.Connect(20.0)) << "a real client of the forged address, within seconds";
}

TEST(ConnectionSlots, OneAddressHoldsNoMoreLinksThanItsShare) {
    ServerProcess server({"--max-clients", "16", "--per-address", "3"});
    ASSERT_TRUE(server.Serving());
    std::vector<std::unique_ptr<RawClient>> links;
    for (int i = 0; i < 3; ++i) {
        links.push_back(std::make_unique<RawClient>(server.Port(), "127.0.0.3"));
        ASSERT_TRUE(links.back()->Connect()) << "link " << i;
    }
    RawClient fourth{server.Port(), "127.0.0.3"};
    EXPECT_FALSE(fourth.Link(1.5)) << "past the address's share";
    RawClient elsewhere{server.Port()};
    EXPECT_TRUE(elsewhere.Connect()) << "another address is served";
    links.pop_back();   // one leaves: its place is free for the same address
    RawClient later{server.Port(), "127.0.0.3"};
    EXPECT_TRUE(later.Connect());
}

TEST(ConnectionSlots, LinksThatNeverSayHelloAreDroppedAndTheirSlotsServeOthers) {
    ServerProcess server({"--max-clients", "3", "--greeting-timeout", "1"});
    ASSERT_TRUE(server.Serving());
    RawClient greeted{server.Port()};
    ASSERT_TRUE(greeted.Connect());
    RawClient idle1{server.Port()}, idle2{server.Port()};
    ASSERT_TRUE(idle1.Link());
    ASSERT_TRUE(idle2.Link());
    // The server is full; this one's transport keeps asking until a slot frees.
    RawClient waiting{server.Port()};
    EXPECT_FALSE(waiting.Link(0.3));
    EXPECT_TRUE(server.WaitForLine("never said hello; dropping it", 5.0));
    EXPECT_TRUE(idle1.Service(3.0, [&] { return idle1.Dropped(); }));
    EXPECT_TRUE(idle2.Service(3.0, [&] { return idle2.Dropped(); }));
    EXPECT_TRUE(waiting.Connect()) << "a freed slot takes the next client";
    // Saying hello is all it takes to stay: the greeted client is still served.
    greeted.Send(proto::c2s::Ping{7.0});
    auto pong = greeted.WaitFor<proto::s2c::Pong>();
    ASSERT_TRUE(pong);
    EXPECT_FALSE(greeted.Dropped());
}

} // namespace
} // namespace sk::net::test
