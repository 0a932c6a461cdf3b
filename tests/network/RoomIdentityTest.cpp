// Who a player is, as far as the server can tell without a login: one connected client per user
// id, and names that tell the players of a room apart.
#include <gtest/gtest.h>

#include "NetTestSupport.h"

namespace sk::net::test {
namespace {

TEST(Identity, AUserIdAlreadyConnectedIsRefusedAndTheFirstClientKeepsIt) {
    TestServer server;
    TestClient first{server.Port(), "Ana", "user-ana"}, second{server.Port(), "Eve", "user-ana"};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, first, {}));
    ASSERT_TRUE(second.net.ConnectUsingSettings());
    ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return second.rec.Has("disconnected:DroppedByServer"); }));
    EXPECT_TRUE(second.rec.Has("refused:Hello:NameTaken"));
    EXPECT_FALSE(second.rec.Has("connected"));
    EXPECT_EQ(first.net.LocalPlayer().userId, "user-ana");
    EXPECT_TRUE(first.net.InRoom());
    // Once the first has gone, the id is free again.
    first.net.Disconnect();
    ASSERT_TRUE(PumpUntil({&first}, [&] { return first.rec.Has("disconnected:ClientRequest"); }));
    ASSERT_TRUE(PumpUntil({&second}, [&] { return server.Stats().clients == 0u; }));
    ASSERT_TRUE(ConnectClient(second));
    EXPECT_EQ(second.net.LocalPlayer().userId, "user-ana");
}

TEST(Identity, AMadeUpUserIdNeverRepeatsOneAClientClaimed) {
    TestServer server;
    // The next connection is #2: its made-up id would be "user-2".
    TestClient claimer{server.Port(), "", "user-2"}, plain{server.Port()};
    ASSERT_TRUE(ConnectClient(claimer));
    ASSERT_TRUE(ConnectClient(plain));
    EXPECT_NE(plain.net.LocalPlayer().userId, "user-2");
    EXPECT_FALSE(plain.net.LocalPlayer().userId.empty());
}

TEST(Identity, PlayersOfOneNameAreNumberedInTheirRoomOnly) {
    TestServer server;
    const std::string longName(32, 'n');   // as long as a nickname may be
    TestClient a{server.Port(), "Ana"}, b{server.Port(), "Ana"}, c{server.Port(), longName}, d{server.Port(), longName};
    ASSERT_TRUE(SetUpRoom("A4-1000", 4, a, {&b, &c, &d}));
    ASSERT_TRUE(PumpUntil({&a, &b, &c, &d}, [&] { return b.net.Players().size() == 4 && c.net.Players().size() == 4; }));
    for (TestClient* seen : {&a, &b, &c, &d}) {
        ASSERT_EQ(seen->net.Players().size(), 4u);
        EXPECT_EQ(seen->net.FindPlayer(1)->nickname, "Ana");
        EXPECT_EQ(seen->net.FindPlayer(2)->nickname, "Ana (2)");
        EXPECT_EQ(seen->net.FindPlayer(3)->nickname, longName);
        EXPECT_EQ(seen->net.FindPlayer(4)->nickname, std::string(28, 'n') + " (2)") << "cut to leave room for the number";
    }
    EXPECT_EQ(b.net.Nickname(), "Ana (2)");
    // Taking a name in use while inside is numbered too.
    c.net.SetNickname("Ana");
    ASSERT_TRUE(PumpUntil({&a, &b, &c, &d}, [&] { return a.net.FindPlayer(3)->nickname != longName; }));
    EXPECT_EQ(a.net.FindPlayer(3)->nickname, "Ana (3)");
    // In a room of its own a player goes by its own name again.
    b.net.LeaveRoom();
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !b.net.InRoom(); }));
    b.net.CreateRoom("B1-1000", {2, true, true});
    ASSERT_TRUE(PumpUntil({&b}, [&] { return b.net.InRoom(); }));
    EXPECT_EQ(b.net.Nickname(), "Ana");
}

} // namespace
} // namespace sk::net::test
