// What a long-lived or busy room may use up: its actor numbers, which a room that lives through
// many joins hands out again, and the bytes of buffered calls it keeps for late joiners.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include "NetTestSupport.h"

namespace sk::net::test {
namespace {

const glm::quat kIdentity(1, 0, 0, 0);

static_assert(int64_t{proto::kMaxActor} * proto::kViewsPerActor + proto::kViewsPerActor - 1 <= INT32_MAX,
              "the last actor's view ids fit an int32");

TEST(ActorNumbers, ALongLivedRoomHandsFreeNumbersOutAgainAndNeverOnePastItsRange) {
    rooms::RoomServerSettings settings = TestServer::Defaults();
    settings.maxActor = 3;   // stands for the 21,473 numbers whose view ids fit 32 bits
    TestServer server(settings);
    TestClient a{server.Port(), "Ana"}, b{server.Port(), "Bo"}, c{server.Port(), "Cy"}, d{server.Port(), "Di"};
    ASSERT_TRUE(SetUpRoom("A4-1000", 4, a, {&b}));
    // Bo leaves a crate behind, handed to the room: its view ids keep number 2 taken.
    const ViewId crate = b.net.Spawn("Crate", {}, kIdentity);
    ASSERT_TRUE(crate);
    b.net.TransferOwnership(crate, 0);
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("owner:" + std::to_string(crate.value) + ":0"); }));
    b.net.LeaveRoom();
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("playerLeft:2"); }));

    ASSERT_TRUE(ConnectClient(c));
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_TRUE(c.net.JoinRoom("A4-1000"));
        ASSERT_TRUE(PumpUntil({&a, &c}, [&] { return c.net.InRoom(); })) << "cycle " << cycle;
        ASSERT_EQ(c.net.LocalPlayer().actorNumber, 3) << "1 is Ana's, 2 names the crate";
        const ViewId perso = c.net.Spawn("Perso", {}, kIdentity);
        ASSERT_TRUE(perso);
        ASSERT_TRUE(PumpUntil({&a, &c}, [&] { return a.net.FindObject(perso) != nullptr; })) << "cycle " << cycle;
        if (cycle == 19) break;   // stays for the rest
        c.net.LeaveRoom();
        ASSERT_TRUE(PumpUntil({&a, &c}, [&] { return !c.net.InRoom() && !a.net.FindObject(perso); }));
    }
    EXPECT_TRUE(c.rec.Starting("refused:").empty()) << ::testing::PrintToString(c.rec.lines);

    // Every number is in use: a newcomer is told the room is full, though it has a place.
    ASSERT_TRUE(ConnectClient(d));
    d.net.JoinRoom("A4-1000");
    ASSERT_TRUE(PumpUntil({&a, &c, &d}, [&] { return d.rec.Has("joinFailed:RoomFull"); }));
    // The crate goes, and with it the last claim on number 2.
    a.net.Destroy(crate);
    ASSERT_TRUE(PumpUntil({&a, &c, &d}, [&] { return a.rec.Has("destroyed:" + std::to_string(crate.value)); }));
    d.net.JoinRoom("A4-1000");
    ASSERT_TRUE(PumpUntil({&a, &c, &d}, [&] { return d.net.InRoom(); }));
    EXPECT_EQ(d.net.LocalPlayer().actorNumber, 2);
    EXPECT_TRUE(d.net.Spawn("Perso", {}, kIdentity));
}

// A server that hands out whatever actor number the test says: what a faulty or hostile server
// could send the game.
class ActorHandingServer {
public:
    explicit ActorHandingServer(int32_t actor) : actor_(actor) {
        enet_initialize();
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        host_ = enet_host_create(&a, 4, proto::kChannelCount, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(host_->socket, &bound);
        port_ = bound.port;
    }
    ~ActorHandingServer() { enet_host_destroy(host_); }
    uint16_t Port() const { return port_; }

    // Answers the greeting and a room creation.
    void Serve() {
        ENetEvent ev;
        while (enet_host_service(host_, &ev, 0) > 0) {
            if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
            auto m = proto::DecodeClientMessage(ev.packet->data, ev.packet->dataLength);
            enet_packet_destroy(ev.packet);
            if (!m) continue;
            if (std::holds_alternative<proto::c2s::Hello>(*m)) Send(ev.peer, proto::s2c::Welcome{0.0, "user-1"});
            if (std::holds_alternative<proto::c2s::CreateRoom>(*m)) {
                proto::s2c::JoinedRoom joined;
                joined.created = true;
                joined.name = "A4-1000";
                joined.maxPlayers = 2;
                joined.yourActor = joined.masterActor = actor_;
                proto::PlayerEntry me;
                me.actor = actor_;
                joined.players.push_back(me);
                Send(ev.peer, joined);
            }
        }
        enet_host_flush(host_);
    }

private:
    template <class T>
    void Send(ENetPeer* to, const T& m) {
        std::vector<uint8_t> bytes;
        proto::Encode(m, bytes);
        enet_peer_send(to, proto::kReliableChannel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }

    int32_t actor_;
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
};

struct GivenActorCase { const char* name; int32_t actor; bool spawns; };

class GivenActor : public ::testing::TestWithParam<GivenActorCase> {};

TEST_P(GivenActor, AClientSpawnsOnlyWhenItsWholeViewIdRangeFits) {
    ActorHandingServer server(GetParam().actor);
    TestClient c{server.Port()};
    ASSERT_TRUE(c.net.ConnectUsingSettings());
    bool asked = false;
    ASSERT_TRUE(PumpUntil({&c}, [&] {
        server.Serve();
        if (c.net.IsConnected() && !asked) asked = c.net.CreateRoom("A4-1000", {2, true, true});
        return c.net.InRoom();
    }));
    for (int n = 0; n < 3; ++n) {
        const ViewId id = c.net.Spawn("Perso", {}, kIdentity);
        EXPECT_EQ(static_cast<bool>(id), GetParam().spawns);
        if (id) {
            EXPECT_EQ(id.value / proto::kViewsPerActor, GetParam().actor);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ActorNumbers, GivenActor, ::testing::Values(
    GivenActorCase{"first", 1, true},
    GivenActorCase{"last", proto::kMaxActor, true},
    GivenActorCase{"pastTheRange", proto::kMaxActor + 1, false},
    GivenActorCase{"farPast", INT32_MAX, false},
    GivenActorCase{"negative", -5, false}),
    [](const auto& i) { return std::string(i.param.name); });

// A call of about 220 bytes on the wire.
bool SendBig(TestClient& c) {
    return c.net.RemoteCall(ViewId{}, "Big", RpcTarget::AllBuffered, {std::string(200, 'x')});
}
size_t Answered(const TestClient& c) { return c.rec.Count("rpc:Big") + c.rec.Count("refused:RemoteCall:TooMany"); }

TEST(BufferedCalls, AreBoundedInBytesPerRoomAndOnTheWholeServer) {
    rooms::RoomServerSettings settings = TestServer::Defaults();
    settings.maxBufferedBytesPerRoom = 4000;
    settings.maxBufferedBytes = 6000;
    settings.floodBudget = 100000;
    settings.floodDisconnect = 200000;
    TestServer server(settings);
    TestClient a{server.Port()}, b{server.Port()}, c{server.Port()}, late{server.Port()};
    ASSERT_TRUE(SetUpRoom("A4-1000", 3, a, {}));
    ASSERT_TRUE(SetUpRoom("B2-1000", 3, b, {}));
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(SendBig(a));
    ASSERT_TRUE(PumpUntil({&a}, [&] { return Answered(a) == 30; }));
    const size_t keptA = a.rec.Count("rpc:Big");
    EXPECT_GT(keptA, 10u);
    EXPECT_LT(keptA, 30u) << "the room's bound";
    EXPECT_LE(server.Stats().bufferedBytes, 4000u);

    for (int i = 0; i < 30; ++i) ASSERT_TRUE(SendBig(b));
    ASSERT_TRUE(PumpUntil({&b}, [&] { return Answered(b) == 30; }));
    const size_t keptB = b.rec.Count("rpc:Big");
    EXPECT_GT(keptB, 0u);
    EXPECT_LT(keptB, keptA) << "the server's bound, with the first room holding most of it";
    EXPECT_LE(server.Stats().bufferedBytes, 6000u);

    // A late joiner hears exactly the calls the others heard: a refused call reached nobody.
    ASSERT_TRUE(ConnectClient(late));
    late.net.JoinRoom("A4-1000");
    ASSERT_TRUE(PumpUntil({&a, &late}, [&] { return late.net.InRoom() && late.rec.Count("rpc:Big") == keptA; }));
    PumpFor({&a, &late}, 0.05);
    EXPECT_EQ(late.rec.Count("rpc:Big"), keptA);

    // The first room empties: what it held is free for the other.
    a.net.LeaveRoom();
    late.net.LeaveRoom();
    ASSERT_TRUE(PumpUntil({&a, &late}, [&] { return !a.net.InRoom() && !late.net.InRoom(); }));
    ASSERT_TRUE(PumpUntil({&b}, [&] { return server.Stats().bufferedBytes < 3000u; }));
    b.rec.Clear();
    ASSERT_TRUE(SendBig(b));
    ASSERT_TRUE(PumpUntil({&b}, [&] { return Answered(b) == 1; }));
    EXPECT_TRUE(b.rec.Has("rpc:Big"));
}

} // namespace
} // namespace sk::net::test
