// Bad input and lost links: the server drops malformed, oversized and stray datagrams, counts
// them and goes on serving; silent peers are dropped after the timeout; clients report why
// their link ended.
#include <random>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "RawClient.h"

namespace sk::net::test {
namespace {

// The server still serves: a new client creates a room and another joins it.
void ExpectServing(uint16_t port) {
    // Fresh clients are used, so the result does not depend on the state of any link the test has
    // abused.
    TestClient x{port}, y{port};
    EXPECT_TRUE(SetUpRoom("After-1000", 2, x, {&y}));
}

TEST(Robustness, MalformedAndOversizedMessagesAreDroppedAndCounted) {
    TestServer server;
    RawClient raw{server.Port()};
    ASSERT_TRUE(raw.Connect());
    std::mt19937 rng(7);
    for (int i = 0; i < 50; ++i) {   // random junk of every length up to a datagram
        // Lengths run from 1 to 1200. At least one byte is needed because the first is overwritten
        // below.
        std::vector<uint8_t> junk(1 + rng() % 1200);
        for (uint8_t& byte : junk) byte = static_cast<uint8_t>(rng());
        // The type byte lands between 100 and 199, so random junk cannot happen to form a valid
        // message and spoil the exact count.
        junk[0] = static_cast<uint8_t>(100 + rng() % 100);   // no such message type
        raw.SendBytes(junk);
    }
    std::vector<uint8_t> truncated;
    proto::Encode(proto::c2s::CreateRoom{"A4-1000", 2, true, true}, truncated);
    // Cutting two bytes leaves a known type with an incomplete body, a different way to be
    // malformed than the junk above.
    truncated.resize(truncated.size() - 2);
    raw.SendBytes(truncated);
    raw.SendBytes(std::vector<uint8_t>(6000, 4));   // past any client message, within the transport
    // The ping goes last on the same reliable channel. Its answer therefore shows that the server
    // has already handled everything before it, and the counters can be compared exactly.
    raw.Send(proto::c2s::Ping{42.0});
    auto pong = raw.WaitFor<proto::s2c::Pong>();
    ASSERT_TRUE(pong) << "the sender itself is still served";
    EXPECT_EQ(pong->clientTime, 42.0);
    // The 50 junk messages and the truncated one make 51. The 6000-byte message is counted as
    // oversized and not here as well.
    EXPECT_EQ(server.Stats().malformed, 51u);
    EXPECT_EQ(server.Stats().oversized, 1u);
    ExpectServing(server.Port());
}

TEST(Robustness, AMessageTooLargeForTheTransportDoesNotStopTheServer) {
    TestServer server;
    RawClient greedy{server.Port()};
    ASSERT_TRUE(greedy.Connect());
    greedy.SendBytes(std::vector<uint8_t>(256 * 1024, 1));
    // The predicate never holds, so this services the link for the full 0.2 seconds and gives the
    // large message time to go out in fragments.
    greedy.Service(0.2, [] { return false; });
    ExpectServing(server.Port());
}

TEST(Robustness, StrayDatagramsAreIgnored) {
    TestServer server;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.Port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
        // Lengths run from 0 to 1499, so empty datagrams are sent too. They come from a plain
        // socket with no ENet connection behind it.
        std::vector<uint8_t> junk(rng() % 1500);
        for (uint8_t& byte : junk) byte = static_cast<uint8_t>(rng());
        sendto(fd, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    close(fd);
    ExpectServing(server.Port());
}

TEST(Robustness, AClientOfAnotherProtocolVersionIsToldAndDropped) {
    TestServer server;
    RawClient raw{server.Port()};
    // Connect is not used here because it would send a Hello with the right version.
    ASSERT_TRUE(raw.Service(3.0, [&] { return raw.Connected(); }));
    // Adding 1 promotes the version to int. The cast brings it back, since braces do not allow the
    // narrowing.
    raw.Send(proto::c2s::Hello{uint16_t(proto::kProtocolVersion + 1), "old", ""});
    auto refused = raw.WaitFor<proto::s2c::Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, proto::Reason::VersionMismatch);
    // The refusal is awaited first and the drop second, so the client must learn the reason before
    // its link ends.
    EXPECT_TRUE(raw.Service(3.0, [&] { return raw.Dropped(); }));
}

TEST(Robustness, ASilentClientIsDroppedAfterTheTimeoutAndLeavesItsRoom) {
    rooms::RoomServerSettings settings = TestServer::Defaults();
    // A timeout of 300 ms lets the drop happen well within the test's waits.
    settings.peerTimeoutMs = 300;
    TestServer server(settings);
    TestClient a{server.Port()};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {}));
    {
        // The raw client stays alive until the inner scope closes. Its destructor would disconnect
        // at once, and a would then see a departure that was not caused by the timeout.
        RawClient raw{server.Port()};
        ASSERT_TRUE(raw.Connect());
        raw.Send(proto::c2s::JoinRoom{"A4-1000"});
        ASSERT_TRUE(raw.WaitFor<proto::s2c::JoinedRoom>());
        ASSERT_TRUE(PumpUntil({&a}, [&] { return a.rec.Has("entered:2"); }));
        // From here on the raw client never answers again.
        ASSERT_TRUE(PumpUntil({&a}, [&] { return a.rec.Has("playerLeft:2"); }));
    }
    EXPECT_EQ(server.Stats().disconnects, 1u);
    EXPECT_EQ(a.net.CurrentRoom()->playerCount, 1);
}

TEST(Robustness, ConnectingWhereNothingAnswersReportsTheServerUnreachable) {
    // A port held by a socket that never answers: no other test's server can take it meanwhile.
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the address is still 0, so the system picks a free one. getsockname then reads
    // back which one it was.
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    socklen_t length = sizeof at;
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&at), &length), 0);
    const uint16_t port = ntohs(at.sin_port);
    NetworkSettings settings;
    settings.port = port;
    settings.embedServerOnLoopback = false;
    settings.timeoutMs = 300;
    // This client never connects. Its recorder is borrowed to collect the callbacks of the service
    // created below.
    TestClient a{port};
    EnetNetworkService net(settings);
    net.AddCallbacks(&a.rec);
    // Success here means only that the attempt has started. The failure arrives later as a
    // callback, while polling.
    ASSERT_TRUE(net.ConnectUsingSettings());
    // The limit of 5 seconds is far above the 300 ms timeout and merely keeps a failing test from
    // hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!a.rec.Has("disconnected:ServerUnreachable") && std::chrono::steady_clock::now() < end) {
        net.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(a.rec.Has("disconnected:ServerUnreachable"));
    EXPECT_FALSE(net.IsConnected());
    close(silent);
}

TEST(Robustness, ClientsHearWhenTheServerShutsDownOrTheyLeave) {
    // Held by pointer so that the server can be destroyed in the middle of the test while the
    // clients live on.
    auto server = std::make_unique<TestServer>();
    TestClient a{server->Port()}, b{server->Port()};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    b.net.Disconnect();
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.Has("disconnected:ClientRequest") && a.rec.Has("playerLeft:2"); }));
    EXPECT_FALSE(b.rec.Has("left")) << "a dropped link is not a left room";
    server.reset();
    // b has already disconnected, so a is the only client left to hear of the shutdown, and the
    // reason must differ from the one b got for its own request.
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.rec.Has("disconnected:DroppedByServer"); }));
    EXPECT_FALSE(a.net.InRoom());
}


// Past its knee a server keeps its rooms going and turns new ones away with a reason; a server
// whose every second counts as busy stands in for one.
TEST(Robustness, AnOverloadedServerRefusesNewRoomsAndKeepsServingItsOwn) {
    rooms::RoomServerSettings settings = TestServer::Defaults();
    settings.overloadCpu = -1;
    TestServer server(settings);
    TestClient a{server.Port(), "Ana"}, b{server.Port(), "Bo"}, c{server.Port(), "Cy"};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    ASSERT_TRUE(ConnectClient(c));
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] {
        if (c.net.InRoom()) c.net.LeaveRoom();
        else if (c.rec.Has("createFailed:ServerBusy")) return true;
        else c.net.CreateRoom("A4-2000", {2, true, true});
        PumpFor({&a, &b, &c}, 0.1);
        return false;
    }, 10.0)) << ::testing::PrintToString(c.rec.lines);
    ASSERT_TRUE(a.net.SetLocalPlayerProperties({{"IsPlayerReady", true}}));
    EXPECT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.Has("playerProps:1:IsPlayerReady"); }));
    EXPECT_TRUE(a.net.InRoom() && b.net.InRoom());
}

} // namespace
} // namespace sk::net::test
