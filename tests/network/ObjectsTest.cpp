// Network objects and remote calls against the real server: spawns with equal view ids, destroy
// and ownership rules, the late joiner's catch-up, call targets and streamed poses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "NetTestSupport.h"

namespace sk::net::test {
namespace {

using ::testing::ElementsAre;

// Drives a real server and three clients, and checks what each client comes to know of a networked
// object. The fixture puts a, b and c into one room as actors 1, 2 and 3, with a as the master. A
// test acts through one client's service, then pumps the clients until the expected state or
// recorded line shows up, since results come back through the server some time after the call.
const glm::quat kIdentity(1, 0, 0, 0);

class Objects : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so the tests can rely on the room
    // being set up. It holds four, which leaves a place for the late joiner d.
    void SetUp() override { ASSERT_TRUE(SetUpRoom("A4-1000", 4, a, {&b, &c})); }

    // Waits until every client knows the object.
    bool Everywhere(ViewId id) {
        return PumpUntil({&a, &b, &c}, [&] { return a.net.FindObject(id) && b.net.FindObject(id) && c.net.FindObject(id); });
    }
    // An object that has not arrived yet looks the same as a destroyed one, so this proves a
    // destroy only after Everywhere has held for the same id.
    bool Nowhere(ViewId id) {
        return PumpUntil({&a, &b, &c}, [&] { return !a.net.FindObject(id) && !b.net.FindObject(id) && !c.net.FindObject(id); });
    }

    // Declared before the clients: members are built in order and each client needs the port.
    // Destruction runs in reverse, so the server outlives them.
    TestServer server;
    TestClient a{server.Port(), "Ana"}, b{server.Port(), "Bo"}, c{server.Port(), "Cy"};
};

TEST_F(Objects, ASpawnExistsOnEveryMemberUnderOneViewIdAndIsMineOnlyOnItsOwner) {
    const ViewId id = b.net.Spawn("Perso", {1, 2, 3}, kIdentity);
    ASSERT_TRUE(id);
    ASSERT_TRUE(Everywhere(id));
    for (TestClient* t : {&a, &b, &c}) {
        const NetObject* o = t->net.FindObject(id);
        EXPECT_EQ(o->templateName, "Perso");
        EXPECT_EQ(o->ownerActor, 2);
        EXPECT_EQ(o->position, glm::vec3(1, 2, 3));
        EXPECT_TRUE(t->rec.Has("spawned:" + std::to_string(id.value) + ":Perso"));
    }
    EXPECT_FALSE(a.net.IsMine(id));
    EXPECT_TRUE(b.net.IsMine(id));
    EXPECT_FALSE(c.net.IsMine(id));
}

TEST_F(Objects, ARoomObjectIsTheMastersAndPassesToTheNextMaster) {
    const ViewId star = a.net.SpawnRoomObject("Stars", {0, 1, 0}, kIdentity);
    ASSERT_TRUE(Everywhere(star));
    EXPECT_TRUE(b.net.FindObject(star)->IsRoomObject());
    EXPECT_TRUE(a.net.IsMine(star));
    EXPECT_FALSE(b.net.IsMine(star));
    // Actor 1 leaves, so the role passes to b (2) and not to c (3). The star becomes b's without b
    // asking for ownership.
    a.net.LeaveRoom();
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return b.net.IsMasterClient(); }));
    EXPECT_TRUE(b.net.FindObject(star)) << "room objects outlive their spawner";
    EXPECT_TRUE(b.net.IsMine(star));
    EXPECT_FALSE(c.net.IsMine(star));
}

TEST_F(Objects, ALeavingPlayersOwnObjectsVanishAndItsTakenRoomObjectsReturnToTheRoom) {
    const ViewId perso = c.net.Spawn("Perso", {}, kIdentity);
    const ViewId fruit = a.net.SpawnRoomObject("Fruit", {}, kIdentity);
    ASSERT_TRUE(Everywhere(perso) && Everywhere(fruit));
    // From here c owns both objects, so its departure must tell them apart by how they were
    // spawned: the Perso is removed, while the fruit becomes a room object again and so belongs to
    // the master, a.
    c.net.RequestOwnership(fruit);
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return b.net.FindObject(fruit)->ownerActor == 3; }));
    c.net.LeaveRoom();
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return !b.net.FindObject(perso) && b.rec.Has("playerLeft:3"); }));
    ASSERT_TRUE(b.net.FindObject(fruit));
    EXPECT_TRUE(b.net.FindObject(fruit)->IsRoomObject());
    EXPECT_TRUE(a.net.IsMine(fruit));
}

TEST_F(Objects, TheOwnerDestroysEverywhereAndALateDestroyIsDropped) {
    const ViewId perso = b.net.Spawn("Perso", {}, kIdentity);
    ASSERT_TRUE(Everywhere(perso));
    b.net.Destroy(perso);
    b.net.Destroy(perso);   // a second request, already too late
    ASSERT_TRUE(Nowhere(perso));
    EXPECT_TRUE(c.rec.Has("destroyed:" + std::to_string(perso.value)));
    // Nowhere can hold as soon as the first request is carried out, so this waits until the second
    // one has been counted. It has to count as late, not as refused.
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return server.Stats().late >= 1; }));
    EXPECT_EQ(server.Stats().refused, 0u);
}

TEST_F(Objects, TheMasterDestroysRoomObjectsForEveryone) {
    const ViewId star = a.net.SpawnRoomObject("Stars", {}, kIdentity);
    ASSERT_TRUE(Everywhere(star));
    // The star's pickup asks the master client to remove it; two members may ask at once.
    b.net.RemoteCall(star, "DestructionByMaster", RpcTarget::MasterClient, {});
    c.net.RemoteCall(star, "DestructionByMaster", RpcTarget::MasterClient, {});
    // Both calls must be in before the destroy, or the second could name a star that is already
    // gone and the count would stop at 1.
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.rec.Count("rpc:DestructionByMaster") == 2; }));
    a.net.Destroy(star);
    a.net.Destroy(star);
    ASSERT_TRUE(Nowhere(star));
}

TEST_F(Objects, AnyMemberMayTakeOverAFruitAndThenDestroyIt) {
    const ViewId fruit = a.net.SpawnRoomObject("Fruit", {}, kIdentity);
    ASSERT_TRUE(Everywhere(fruit));
    const std::string tag = std::to_string(fruit.value);
    // Nothing waits for the takeover to be confirmed, so the test depends on c's two requests
    // being handled in the order sent: owner 3 first, then destroyed.
    c.net.RequestOwnership(fruit);
    c.net.Destroy(fruit);   // sent right behind the takeover, as the fruit-clearing button does
    ASSERT_TRUE(Nowhere(fruit));
    EXPECT_TRUE(b.rec.Has("owner:" + tag + ":3"));
    EXPECT_TRUE(b.rec.Has("destroyed:" + tag));
    EXPECT_EQ(server.Stats().refused, 0u);
}

TEST_F(Objects, AnOwnerMayHandItsObjectToAnotherPlayer) {
    const ViewId perso = b.net.Spawn("Perso", {}, kIdentity);
    ASSERT_TRUE(Everywhere(perso));
    b.net.TransferOwnership(perso, 3);
    // Actor 3 is c. The change is checked on a bystander and on the new owner.
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.net.FindObject(perso)->ownerActor == 3 && c.net.IsMine(perso); }));
    EXPECT_FALSE(b.net.IsMine(perso));
}

TEST_F(Objects, TheMasterClientTargetReachesTheMasterAloneWithEveryArgumentKind) {
    const ViewId perso = b.net.Spawn("Perso", {}, kIdentity);
    ASSERT_TRUE(Everywhere(perso));
    b.net.RemoteCall(perso, "Ask", RpcTarget::MasterClient, {std::string("Bo"), 7, true, glm::vec3(1, 2, 3), perso});
    // Sent after Ask by the same client. Once the marker has reached everyone, an Ask bound for b
    // or c would have arrived before it, so its absence there means something.
    b.net.RemoteCall(perso, "Marker", RpcTarget::All, {});
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.rec.Has("rpc:Marker") && b.rec.Has("rpc:Marker") && c.rec.Has("rpc:Marker"); }));
    EXPECT_THAT(a.rec.Starting("rpc"), ElementsAre("rpc:Ask", "rpc:Marker"));
    EXPECT_THAT(b.rec.Starting("rpc"), ElementsAre("rpc:Marker"));
    EXPECT_THAT(c.rec.Starting("rpc"), ElementsAre("rpc:Marker"));
    const RemoteCallEvent& ask = a.rec.calls.front();
    EXPECT_EQ(ask.viewId, perso);
    EXPECT_EQ(ask.senderActor, 2);
    EXPECT_THAT(ask.args, ElementsAre(RpcArg(std::string("Bo")), RpcArg(7), RpcArg(true), RpcArg(glm::vec3(1, 2, 3)),
                                      RpcArg(perso)));
}

// Each step before d joins leaves something that the catch-up must either replay or leave out.
TEST_F(Objects, ALateJoinerGetsPropertiesThenObjectsThenBufferedCallsInOrder) {
    a.net.SetRoomProperties({{"StartTime", 4.0f}});
    const ViewId perso = b.net.Spawn("Perso", {5, 0, 0}, kIdentity);
    const ViewId star = a.net.SpawnRoomObject("Stars", {}, kIdentity);
    ASSERT_TRUE(Everywhere(perso) && Everywhere(star));
    b.net.SetObjectPose(perso, {6, 0, 0}, kIdentity);
    // The pose goes out at the stream rate; wait until it has passed the server.
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.net.FindObject(perso)->position == glm::vec3(6, 0, 0); }));
    a.net.RemoteCall(perso, "StartGame", RpcTarget::AllBuffered, {});
    // Calls from two clients are buffered in the order the server gets them: b calls once a's call
    // has come round, so that order is the one written below whatever the machine's load.
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return b.rec.Has("rpc:StartGame"); }));
    b.net.RemoteCall(perso, "RpcSignalPointArriver", RpcTarget::AllBuffered, {std::string("Bo")});
    c.net.RemoteCall(perso, "RpcSignalDisqualifier", RpcTarget::All, {std::string("Cy")});
    c.net.RemoteCall(star, "OnStar", RpcTarget::AllBuffered, {});
    // Once a has heard OnStar the server has handled it, so the destroy below meets a call that is
    // already buffered.
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.rec.Has("rpc:OnStar"); }));
    a.net.Destroy(star);   // its buffered call goes with it
    ASSERT_TRUE(Nowhere(star));

    TestClient d{server.Port(), "Di"};
    ASSERT_TRUE(ConnectClient(d));
    d.net.JoinRoom("A4-1000");
    ASSERT_TRUE(PumpUntil({&a, &b, &c, &d}, [&] { return d.rec.Has("rpc:RpcSignalPointArriver"); }));
    // A line that must not come cannot be waited for, so this gives a stray one a little time to
    // show up.
    PumpFor({&a, &b, &c, &d}, 0.05);
    // ElementsAre matches the whole list in order and so rules out extras: RpcSignalDisqualifier
    // went to All without buffering, and the star is gone together with OnStar.
    EXPECT_THAT(d.rec.lines, ElementsAre("connected", "joined", "spawned:" + std::to_string(perso.value) + ":Perso",
                                         "rpc:StartGame", "rpc:RpcSignalPointArriver"));
    EXPECT_EQ(d.net.CurrentRoom()->properties.at("StartTime"), PropertyValue(4.0f)) << "known when joined";
    glm::vec3 pos;
    glm::quat rot;
    ASSERT_TRUE(d.net.ObjectPose(perso, pos, rot));
    EXPECT_EQ(pos, glm::vec3(6, 0, 0)) << "the latest streamed pose, not the spawn pose";
}

TEST_F(Objects, ABufferedCallGoesWhenItsSenderLeaves) {
    // The star is a room object spawned by a, so it stays when b leaves, and a missing call cannot
    // be put down to a missing object.
    const ViewId star = a.net.SpawnRoomObject("Stars", {}, kIdentity);
    ASSERT_TRUE(Everywhere(star));
    b.net.RemoteCall(star, "FromBo", RpcTarget::AllBuffered, {});
    c.net.RemoteCall(star, "FromCy", RpcTarget::AllBuffered, {});
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.rec.Has("rpc:FromBo") && a.rec.Has("rpc:FromCy"); }));
    b.net.LeaveRoom();
    // d must join after the leave has been handled; any earlier and Bo's call could still be in
    // the buffer.
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.rec.Has("playerLeft:2"); }));

    TestClient d{server.Port(), "Di"};
    ASSERT_TRUE(ConnectClient(d));
    d.net.JoinRoom("A4-1000");
    ASSERT_TRUE(PumpUntil({&a, &c, &d}, [&] { return d.rec.Has("rpc:FromCy"); }));
    EXPECT_FALSE(d.rec.Has("rpc:FromBo"));
}

TEST_F(Objects, StreamedPosesReachTheOthersAndAreBlendedBetween) {
    const ViewId perso = b.net.Spawn("Perso", {0, 0, 0}, kIdentity);
    ASSERT_TRUE(Everywhere(perso));
    // The owner walks along x at 10 units a second; the others show it smoothly behind.
    const double start = b.net.Time();
    std::vector<float> shown;
    // The predicate doubles as the walk: each pass moves the owner by its clock, then samples what
    // a shows. After 0.25 s x is 2.5, and the loop ends at 6, after about 0.6 s.
    PumpUntil({&a, &b, &c}, [&] {
        const float x = static_cast<float>((b.net.Time() - start) * 10.0);
        b.net.SetObjectPose(perso, {x, 0, 0}, kIdentity);
        glm::vec3 pos;
        glm::quat rot;
        a.net.ObjectPose(perso, pos, rot);
        shown.push_back(pos.x);
        return x >= 6.0f;
    });
    // Fatal, because back() on an empty vector below would be undefined.
    ASSERT_GT(shown.size(), 10u);
    EXPECT_GT(shown.back(), 2.0f) << "poses arrived";
    EXPECT_LT(shown.back(), 6.0f) << "shown in the past, not ahead";
    // Equal neighbours pass, so a pose may stand still for some passes but not go back.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "never jumps back";
    std::vector<float> distinct(shown);
    // std::unique drops only adjacent repeats, which is enough for values in ascending order.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Stepping from update to update would need over 33 updates a second to show 20 values in 0.6
    // s.
    EXPECT_GT(distinct.size(), 20u) << "blended between updates, not stepped at the stream rate";
}

} // namespace
} // namespace sk::net::test
