// The server's rules of who may do what: each forbidden request is refused, its sender is told,
// and nobody else sees any effect. The game's own flows (fruit takeover, master destroys) are
// in ObjectsTest.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "RawClient.h"

namespace sk::net::test {
namespace {

// glm takes w first, so this is the rotation that turns nothing.
const glm::quat kIdentity(1, 0, 0, 0);

// What must stand in the room before the request is made: no object, one that a spawned as its
// own, or one that a spawned for the room.
enum class Setup { Nothing, MastersPerso, RoomStar };

// One rule as data. Client b, actor 2, makes the request and client c, actor 3, is the witness.
// The cases write the actor numbers 1 and 3 out, so they depend on the order in which the
// fixture's clients join.
struct RuleCase {
    const char* name;
    Setup setup;
    // A plain function pointer, so a case's lambda can't capture anything. The object is an empty
    // id when the setup is Nothing.
    void (*act)(EnetNetworkService& offender, ViewId object);
    const char* refusal;                          // what the offender hears
    // True means that the forbidden effect did reach the witness, so the test wants false. A case
    // looks either at the recorded lines or at the state the witness's service holds.
    bool (*effectSeen)(const TestClient& witness, ViewId object);
};

bool SeesLine(const TestClient& w, const std::string& prefix) { return !w.rec.Starting(prefix).empty(); }

class ForbiddenRequest : public ::testing::TestWithParam<RuleCase> {
protected:
    // Declared before the clients: they need its port to be built, and it must outlive them.
    TestServer server;
    TestClient a{server.Port(), "Ana"}, b{server.Port(), "Bo"}, c{server.Port(), "Cy"};
};

TEST_P(ForbiddenRequest, IsRefusedAndChangesNothing) {
    // The scene case looks for a scene line at c, so c is set to follow scene loads before it
    // joins.
    c.net.SetAutomaticallySyncScene(true);
    // Joining in this order makes a actor 1 and master, b actor 2 and c actor 3.
    ASSERT_TRUE(SetUpRoom("A4-1000", 3, a, {&b, &c}));
    ViewId object;
    if (GetParam().setup == Setup::MastersPerso) object = a.net.Spawn("Perso", {}, kIdentity);
    if (GetParam().setup == Setup::RoomStar) object = a.net.SpawnRoomObject("Stars", {}, kIdentity);
    if (object) {
        // Both must hold the object before b acts: b has to name something it knows, and several
        // cases dereference FindObject on c without a null check.
        ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return b.net.FindObject(object) && c.net.FindObject(object); }));
    }
    // Drops the lines left by the setup, such as the object's own spawn, so that whatever is found
    // later came after the request. It clears the recorder only; the room state in c.net stays.
    c.rec.Clear();

    GetParam().act(b.net, object);
    // A marker sent behind the request: once the witness has it, the request's effect would be in.
    b.net.SetLocalPlayerProperties({{"Marker", true}});
    // Has compares whole lines, so the marker must be the only key in its update. Both halves are
    // needed: c's shows that enough has arrived to judge, b's that the sender was told.
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return c.rec.Has("playerProps:2:Marker") && b.rec.Has(GetParam().refusal); }))
        << ::testing::PrintToString(b.rec.lines);
    EXPECT_FALSE(GetParam().effectSeen(c, object)) << ::testing::PrintToString(c.rec.lines);
    // The server's own count must agree with what b heard.
    EXPECT_GE(server.Stats().refused, 1u);
}

// Each case pairs a request with the trace it would leave at c. In the first, b writes to player
// 1, so the trace is a line starting "playerProps:1"; the marker arrives as "playerProps:2:Marker"
// and can't be mistaken for it. The last lambda turns the case name into the test name, so names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Authority, ForbiddenRequest, ::testing::Values(
    RuleCase{"anotherPlayersProperties", Setup::Nothing,
             [](EnetNetworkService& o, ViewId) { o.SetPlayerProperties(1, {{"Vie", 0}}); },
             "refused:SetPlayerProperties:NotAllowed",
             [](const TestClient& w, ViewId) { return SeesLine(w, "playerProps:1"); }},
    RuleCase{"roomPropertiesFromNonMaster", Setup::Nothing,
             [](EnetNetworkService& o, ViewId) { o.SetRoomProperties({{"StartTime", 1.0f}}); },
             "refused:SetRoomProperties:NotAllowed",
             [](const TestClient& w, ViewId) { return SeesLine(w, "roomProps"); }},
    RuleCase{"sceneFromNonMaster", Setup::Nothing,
             [](EnetNetworkService& o, ViewId) { o.LoadSceneForAll("MainGame"); },
             "refused:LoadScene:NotAllowed",
             [](const TestClient& w, ViewId) { return SeesLine(w, "scene"); }},
    RuleCase{"roomFlagsFromNonMaster", Setup::Nothing,
             [](EnetNetworkService& o, ViewId) { o.SetRoomFlags(false, false); },
             "refused:SetRoomFlags:NotAllowed",
             [](const TestClient& w, ViewId) { return !w.net.CurrentRoom()->isOpen; }},
    RuleCase{"destroyAnotherPlayersObject", Setup::MastersPerso,
             [](EnetNetworkService& o, ViewId id) { o.Destroy(id); },
             "refused:Destroy:NotAllowed",
             [](const TestClient& w, ViewId id) { return w.net.FindObject(id) == nullptr; }},
    RuleCase{"destroyRoomObjectFromNonMaster", Setup::RoomStar,
             [](EnetNetworkService& o, ViewId id) { o.Destroy(id); },
             "refused:Destroy:NotAllowed",
             [](const TestClient& w, ViewId id) { return w.net.FindObject(id) == nullptr; }},
    RuleCase{"takeOverAnObjectNotMarkedForIt", Setup::RoomStar,
             [](EnetNetworkService& o, ViewId id) { o.RequestOwnership(id); },
             "refused:TransferOwnership:NotAllowed",
             [](const TestClient& w, ViewId id) { return !w.net.FindObject(id)->IsRoomObject(); }},
    RuleCase{"takeOverAnotherPlayersObject", Setup::MastersPerso,
             [](EnetNetworkService& o, ViewId id) { o.RequestOwnership(id); },
             "refused:TransferOwnership:NotAllowed",
             [](const TestClient& w, ViewId id) { return w.net.FindObject(id)->ownerActor != 1; }},
    RuleCase{"handOnAnotherPlayersObject", Setup::MastersPerso,
             [](EnetNetworkService& o, ViewId id) { o.TransferOwnership(id, 3); },
             "refused:TransferOwnership:NotAllowed",
             [](const TestClient& w, ViewId id) { return w.net.FindObject(id)->ownerActor != 1; }},
    RuleCase{"spawnRoomObjectFromNonMaster", Setup::Nothing,
             [](EnetNetworkService& o, ViewId) { o.SpawnRoomObject("Stars", {}, kIdentity); },
             "refused:Spawn:NotAllowed",
             [](const TestClient& w, ViewId) { return SeesLine(w, "spawned"); }}),
    [](const auto& i) { return std::string(i.param.name); });

// A client shows its own spawn before the server has answered, so a refusal has to undo it. Here b
// is not the master, which makes the room object forbidden.
TEST(Authority, ARefusedSpawnIsTakenBackFromItsSender) {
    TestServer server;
    TestClient a{server.Port()}, b{server.Port()};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    const ViewId id = b.net.SpawnRoomObject("Stars", {}, kIdentity);
    ASSERT_TRUE(id);
    ASSERT_TRUE(b.net.FindObject(id)) << "shown at once";
    // The undoing comes as an ordinary destroyed callback with the same id, so game code needs no
    // special path for it.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.Has("destroyed:" + std::to_string(id.value)); }));
    EXPECT_FALSE(b.net.FindObject(id));
}

// What the real client never sends: a pose for someone else's object, a view id from someone
// else's range.
class ForgedRequests : public ::testing::Test {
protected:
    // Seats a as actor 1 and b as actor 2, then lets the raw client take the third and last place.
    // It joins only after b has seen the object, so each test starts with the object known to b at
    // (1, 0, 0).
    void SetUp() override {
        ASSERT_TRUE(SetUpRoom("A4-1000", 3, a, {&b}));
        perso = a.net.Spawn("Perso", {1, 0, 0}, kIdentity);
        ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.net.FindObject(perso) != nullptr; }));
        ASSERT_TRUE(raw.Connect());
        raw.Send(proto::c2s::JoinRoom{"A4-1000"});
        ASSERT_TRUE(raw.WaitFor<proto::s2c::JoinedRoom>());
    }
    TestServer server;
    TestClient a{server.Port(), "Ana"}, b{server.Port(), "Bo"};
    // Sends protocol messages as they are, so a request can be one that the game client would
    // never build.
    RawClient raw{server.Port()};
    ViewId perso;
};

TEST_F(ForgedRequests, APoseForAnotherPlayersObjectIsDropped) {
    raw.Send(proto::c2s::StreamStates{b.net.Time(), {{perso.value, {50, 50, 50}, {1, 0, 0, 0}}}}, false);
    // No reply to the pose is awaited here; the server's counter is the sign that it was handled.
    // The pump after it gives a pose that was wrongly passed on time to reach b.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return server.Stats().refused >= 1; }));
    PumpFor({&a, &b}, 0.2);
    glm::vec3 pos;
    glm::quat rot;
    b.net.ObjectPose(perso, pos, rot);
    // Exact comparison works because the object never moved from its spawn position; a pose let
    // through would pull it towards 50.
    EXPECT_EQ(pos, glm::vec3(1, 0, 0));
}

TEST_F(ForgedRequests, ASpawnUnderAnotherPlayersViewIdIsRefused) {
    // The id after perso's is still unused, since a spawned one object, so it is refused for its
    // range and not as a duplicate.
    raw.Send(proto::c2s::Spawn{perso.value + 1, "Perso", {}, {1, 0, 0, 0}, false});   // actor 1's range
    auto refused = raw.WaitFor<proto::s2c::Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->request, proto::Request::Spawn);
    // Besides the refusal, the sender is told to destroy the object, as it may already be showing
    // it.
    ASSERT_TRUE(raw.WaitFor<proto::s2c::Destroyed>());
    PumpFor({&a, &b}, 0.1);
    EXPECT_FALSE(b.rec.Has("spawned:" + std::to_string(perso.value + 1) + ":Perso"));
}

// Every member loads the scene and the template a name says: a name that could be a path is
// refused by the server, and the client never asks for one.
TEST(Authority, SceneAndTemplateNamesThatAreNotPlainNamesAreRefused) {
    TestServer server;
    RawClient master{server.Port()};
    ASSERT_TRUE(master.Connect());
    master.Send(proto::c2s::CreateRoom{"A4-1000", 2, true, true});
    const auto joined = master.WaitFor<proto::s2c::JoinedRoom>();
    // Checked here because the actor number is read from it below.
    ASSERT_TRUE(joined);
    TestClient a{server.Port()};
    a.net.SetAutomaticallySyncScene(true);
    ASSERT_TRUE(ConnectClient(a));
    a.net.JoinRoom("A4-1000");
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.net.InRoom(); }));

    master.Send(proto::c2s::LoadScene{"../../home/player/.ssh/id"});
    auto refused = master.WaitFor<proto::s2c::Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->request, proto::Request::LoadScene);
    EXPECT_EQ(refused->reason, proto::Reason::Invalid);
    // An id from the master's own range, so the name is the only thing wrong with the spawn that
    // follows. For actor 1 it is kViewsPerActor + 1.
    const int32_t view = joined->yourActor * proto::kViewsPerActor + 1;
    master.Send(proto::c2s::Spawn{view, "templates/../../Perso", {}, {1, 0, 0, 0}, false});
    refused = master.WaitFor<proto::s2c::Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->request, proto::Request::Spawn);
    master.Send(proto::c2s::LoadScene{"MainGame"});   // a plain name still goes through
    // Sent last, so once it arrives the two refused requests would have arrived too. That gives
    // meaning to the counts below: one scene line and no spawn.
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.rec.Has("scene:MainGame"); }));
    EXPECT_EQ(a.rec.Starting("scene").size(), 1u);
    EXPECT_TRUE(a.rec.Starting("spawned").empty());

    // The client turns bad names away itself, through its return value. The last two spawns differ
    // only in the line break, so the break alone makes the first of them fail.
    EXPECT_FALSE(a.net.LoadSceneForAll("../Menu"));
    EXPECT_FALSE(a.net.Spawn("Perso\n", {}, kIdentity));
    EXPECT_TRUE(a.net.Spawn("Perso", {}, kIdentity));
}

TEST(Authority, APlayersPropertiesAreBoundedInNumber) {
    rooms::RoomServerSettings settings = TestServer::Defaults();
    // The first update stores 3 keys. The second would make 5, over the limit of 4, so neither of
    // its keys is kept. The third rewrites Vie, which adds no key.
    settings.maxPropsPerOwner = 4;
    TestServer server(settings);
    TestClient a{server.Port()}, b{server.Port()};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    b.net.SetLocalPlayerProperties({{"Vie", 3}, {"Stars", 0}, {"Pomme", 0}});
    b.net.SetLocalPlayerProperties({{"Banane", 0}, {"PlayerOut", false}});   // five in all: refused whole
    b.net.SetLocalPlayerProperties({{"Vie", 2}});                            // still four: fine
    // Matches the third update only, since the first one's line lists three keys.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("playerProps:2:Vie"); }));
    EXPECT_TRUE(b.rec.Has("refused:SetPlayerProperties:TooMany"));
    // Three keys and not four: the refused update was not stored up to the limit.
    EXPECT_EQ(a.net.FindPlayer(2)->properties.size(), 3u);
    EXPECT_EQ(a.net.FindPlayer(2)->properties.at("Vie"), PropertyValue(2));
}

TEST(Authority, AFloodingClientIsThrottledThenDroppedWhileOthersPlayOn) {
    rooms::RoomServerSettings settings = TestServer::Defaults();
    // 100 pings in a row pass both limits: above 20 messages are throttled, above 40 the sender is
    // dropped.
    settings.floodBudget = 20;
    settings.floodDisconnect = 40;
    TestServer server(settings);
    TestClient a{server.Port()}, b{server.Port()};
    ASSERT_TRUE(SetUpRoom("A4-1000", 3, a, {&b}));
    RawClient raw{server.Port()};
    ASSERT_TRUE(raw.Connect());
    for (int i = 0; i < 100; ++i) raw.Send(proto::c2s::Ping{static_cast<double>(i)});
    // Waits on the raw client alone, as being dropped is the outcome it has to see.
    ASSERT_TRUE(raw.Service(5.0, [&] { return raw.Dropped(); }));
    EXPECT_GE(server.Stats().throttled, 1u);
    EXPECT_EQ(server.Stats().floodKicks, 1u);
    // A call from b that reaches a shows that the server still relays between the others after the
    // kick.
    b.net.RemoteCall(ViewId{}, "StillHere", RpcTarget::All, {});
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("rpc:StillHere"); }));
}

} // namespace
} // namespace sk::net::test
