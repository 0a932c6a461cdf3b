// The server the game starts inside itself on a loopback address where nothing serves.
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "services/network/EmbeddedRoomServer.h"

namespace sk::net::test {
namespace {

// A loopback port nothing holds right now.
uint16_t FreePort() {
    // Port 0 lets the system pick a port. The number is read while the probe holds it, and the
    // probe gives it up on return. A result of 0 means that the probe couldn't start.
    rooms::RoomServerThread probe(TestServer::Defaults());
    return probe.Start() ? probe.Port() : 0;
}

// The opposite of the usual test client's settings, which switch embedding off.
NetworkSettings Embedding(uint16_t port) {
    NetworkSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.embedServerOnLoopback = true;
    return s;
}

TEST(EmbeddedServer, TheFirstClientStartsItAndTheSecondPlaysOnIt) {
    const uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    // Only the recorders of these two are used; their own services never connect. They are
    // declared before the services below, so the recorders outlive them.
    TestClient a{port}, b{port};
    EnetNetworkService first(Embedding(port)), second(Embedding(port));
    first.AddCallbacks(&a.rec);
    second.AddCallbacks(&b.rec);
    ASSERT_TRUE(first.ConnectUsingSettings());
    // True as soon as the connect call returns, so the second client already finds the port in
    // use.
    EXPECT_TRUE(first.HostsEmbeddedServer());
    ASSERT_TRUE(second.ConnectUsingSettings());
    EXPECT_FALSE(second.HostsEmbeddedServer()) << "the port is taken: there is a server to join";
    // PumpUntil takes TestClient objects, so these bare services need their own loop. Both are
    // polled in turn, for at most five seconds.
    auto pump = [&](auto done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            first.Poll();
            second.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(pump([&] { return first.IsConnected() && second.IsConnected(); }));
    first.CreateRoom("A4-1000", {2, true, true});
    ASSERT_TRUE(pump([&] { return first.InRoom(); }));
    second.JoinRoom("A4-1000");
    // The first must also count two players, which shows that both are in the same room on one
    // server.
    ASSERT_TRUE(pump([&] { return second.InRoom() && first.Players().size() == 2; }));
}

// Embedding is allowed here, but the port is already held, so the client joins what is there.
TEST(EmbeddedServer, IsNotStartedWhereAServerAlreadyRuns) {
    TestServer server;
    EnetNetworkService net(Embedding(server.Port()));
    ASSERT_TRUE(net.ConnectUsingSettings());
    EXPECT_FALSE(net.HostsEmbeddedServer());
}

TEST(EmbeddedServer, IsOnlyForLoopbackAddresses) {
    EXPECT_TRUE(EmbeddedRoomServer::IsLoopback("127.0.0.1"));
    // The whole 127 range is loopback, not only 127.0.0.1.
    EXPECT_TRUE(EmbeddedRoomServer::IsLoopback("127.1.2.3"));
    EXPECT_TRUE(EmbeddedRoomServer::IsLoopback("localhost"));
    EXPECT_FALSE(EmbeddedRoomServer::IsLoopback("192.168.1.20"));
    EXPECT_FALSE(EmbeddedRoomServer::IsLoopback("rooms.example.net"));
    EmbeddedRoomServer embedded;
    EXPECT_FALSE(embedded.StartIfFree("192.168.1.20", 27960));
    EXPECT_FALSE(embedded.Running());
}

} // namespace
} // namespace sk::net::test
