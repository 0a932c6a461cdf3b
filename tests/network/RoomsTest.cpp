// Lobby, rooms, players, properties, scene sync, the shared clock and the room countdown,
// against the real room server on loopback with several clients in one process.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "NetTestSupport.h"

namespace sk::net::test {
namespace {

using ::testing::ElementsAre;

// The seconds a countdown text shows, when it reads "Game starts in S.SS seconds"; else -1.
double ShownSeconds(const std::string& text) {
    // A text that isn't in the expected form gives -1, which fails the lower bounds the tests put
    // on the result (0.0 or 4.0), so a malformed text can't pass as a short time left.
    const std::string head = "Game starts in ", tail = " seconds";
    // The 4 is the shortest number, as in "0.00". Testing the length first keeps the subtraction
    // in the tail check from wrapping below zero and keeps head and tail from overlapping.
    if (text.size() < head.size() + tail.size() + 4 || text.rfind(head, 0) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    // For "Game starts in 4.97 seconds" the head is 15 characters and the tail 8 of 27, which
    // leaves the 4 characters "4.97".
    const std::string number = text.substr(head.size(), text.size() - head.size() - tail.size());
    const size_t dot = number.find('.');
    // Demands at least one digit before the dot and two places after it: "4.97" has its dot at 1
    // and 4 - 1 is 3, while "4.9" gives 2 and is refused. The character check also refuses a sign
    // or an exponent, which std::stod would accept.
    if (dot == std::string::npos || dot == 0 || number.size() - dot != 3 ||
        number.find_first_not_of("0123456789.") != std::string::npos)
        return -1;
    return std::stod(number);
}

// GoogleTest builds a new fixture for each test, so rooms, actor numbers and recorded events don't
// carry over from one test to the next.
class Rooms : public ::testing::Test {
protected:
    // Declared before the clients because their initializers ask it for its port; members are
    // destroyed in reverse order, so it also outlives them.
    TestServer server;
    TestClient a{server.Port(), "Ana"}, b{server.Port(), "Bo"}, c{server.Port(), "Cy"};
};

TEST_F(Rooms, TheLobbyListsRoomsWithTheirCountsAndDropsThemWhenEmpty) {
    ASSERT_TRUE(ConnectClient(a));
    ASSERT_TRUE(a.net.JoinLobby());
    // Waits for the event, not for the list's content: an empty list that has arrived looks the
    // same as one that hasn't.
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.rec.Has("roomList"); }));
    EXPECT_TRUE(a.net.InLobby());
    EXPECT_TRUE(a.rec.rooms.empty());

    ASSERT_TRUE(ConnectClient(b));
    b.net.CreateRoom("A4-1234", {2, true, true});
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !a.rec.rooms.empty(); }));
    // A copy, so later pumping can't change the entry under the checks.
    const RoomInfo first = a.rec.rooms.front();
    EXPECT_EQ(first.name, "A4-1234");
    EXPECT_TRUE(first.isOpen);
    EXPECT_TRUE(first.isVisible);
    EXPECT_FALSE(first.removedFromList);
    EXPECT_EQ(first.playerCount, 1);
    EXPECT_EQ(first.maxPlayers, 2);

    b.net.LeaveRoom();
    // A room that goes away is announced by an entry with removedFromList set that still carries
    // the name. Leaving is enough to cause it here, as b was the only member.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.rooms.back().removedFromList; }));
    EXPECT_EQ(a.rec.rooms.back().name, "A4-1234");

    a.net.LeaveLobby();
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.rec.Has("leftLobby"); }));
    EXPECT_FALSE(a.net.InLobby());
}

// Creating a room also puts its creator in it, so no JoinRoom call follows.
TEST_F(Rooms, CreatingReportsCreatedThenJoinedAndJoiningLeavesTheLobbyQuietly) {
    ASSERT_TRUE(ConnectClient(a));
    a.net.JoinLobby();
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.net.InLobby(); }));
    a.net.CreateRoom("C10-5555", {3, true, true});
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.net.InRoom(); }));
    // ElementsAre compares the whole record, so a "leftLobby" event here would fail the test
    // although InLobby() turns false.
    EXPECT_THAT(a.rec.lines, ElementsAre("connected", "joinedLobby", "roomList", "created", "joined"));
    EXPECT_FALSE(a.net.InLobby());
    ASSERT_NE(a.net.CurrentRoom(), nullptr);
    EXPECT_EQ(a.net.CurrentRoom()->name, "C10-5555");
    EXPECT_EQ(a.net.CurrentRoom()->playerCount, 1);
    EXPECT_EQ(a.net.CurrentRoom()->maxPlayers, 3);
}

// Each case puts the room "A4-1000" in a state, then `c` tries the request and must fail so.
struct FailureCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*arrange)(EnetNetworkService& owner);   // `owner` is in "A4-1000"
    bool fill;                                     // a second member fills the two places
    bool random;                                   // join random instead of by name
    // Not read when `random` is set, which is why those cases leave it empty.
    const char* target;                            // a room to join, or "create" to create "A4-1000"
    // The event and its reason as the recorder writes them, such as "joinFailed:RoomFull".
    const char* expected;
};

// Takes the parameter through WithParamInterface because Rooms already brings in ::testing::Test;
// TestWithParam would add that base a second time.
class RoomFailures : public Rooms, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RoomFailures, AreReportedWithTheirReason) {
    // Two places with only a inside, so one stays free unless the case sets `fill`.
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {}));
    GetParam().arrange(a.net);
    ASSERT_TRUE(ConnectClient(b));
    ASSERT_TRUE(ConnectClient(c));
    if (GetParam().fill) {
        b.net.JoinRoom("A4-1000");
        ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.net.InRoom(); }));
    }
    // c asks over its own connection, so only this wait puts its request behind the flags sent by
    // a.
    PumpFor({&a}, 0.02);   // flags reach the server before the request
    if (GetParam().random) c.net.JoinRandomRoom();
    else if (std::string(GetParam().target) == "create") c.net.CreateRoom("A4-1000", {2, true, true});
    else c.net.JoinRoom(GetParam().target);
    // Ends on any of the three failures and also on a join, so a wrong outcome reaches the checks
    // below and prints c's record instead of just timing out.
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return !c.rec.Starting("joinFailed").empty() ||
                                                    !c.rec.Starting("createFailed").empty() ||
                                                    !c.rec.Starting("randomFailed").empty() || c.net.InRoom(); }));
    EXPECT_TRUE(c.rec.Has(GetParam().expected)) << ::testing::PrintToString(c.rec.lines);
    EXPECT_FALSE(c.net.InRoom());
}

// SetRoomFlags takes open first, then visible: (false, true) is closed but listed, (true, false)
// is open but hidden. Random joining gives NoMatchFound for a full, closed or hidden room alike,
// whereas joining by name tells full from closed.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomFailures, ::testing::Values(
    FailureCase{"nameTaken", [](EnetNetworkService&) {}, false, false, "create", "createFailed:NameTaken"},
    FailureCase{"missing", [](EnetNetworkService&) {}, false, false, "B2-4242", "joinFailed:RoomNotFound"},
    FailureCase{"full", [](EnetNetworkService&) {}, true, false, "A4-1000", "joinFailed:RoomFull"},
    FailureCase{"closed", [](EnetNetworkService& o) { o.SetRoomFlags(false, true); }, false, false, "A4-1000",
                "joinFailed:RoomClosed"},
    FailureCase{"randomFull", [](EnetNetworkService&) {}, true, true, "", "randomFailed:NoMatchFound"},
    FailureCase{"randomClosed", [](EnetNetworkService& o) { o.SetRoomFlags(false, true); }, false, true, "",
                "randomFailed:NoMatchFound"},
    FailureCase{"randomHidden", [](EnetNetworkService& o) { o.SetRoomFlags(true, false); }, false, true, "",
                "randomFailed:NoMatchFound"}),
    [](const auto& i) { return std::string(i.param.name); });

// Two of the three rooms are each ruled out for a different reason, so the random choice has one
// valid result and the test can name it.
TEST_F(Rooms, RandomJoinLandsInAnOpenVisibleRoomWithAFreePlace) {
    TestClient d{server.Port(), "Di"};
    ASSERT_TRUE(SetUpRoom("A1-1111", 2, a, {}));
    a.net.SetRoomFlags(false, true);       // closed
    // With a limit of 1 the creator alone fills the room.
    ASSERT_TRUE(SetUpRoom("A2-2222", 1, b, {}));   // full
    ASSERT_TRUE(SetUpRoom("A3-3333", 4, c, {}));   // the one
    PumpFor({&a, &b, &c}, 0.02);
    ASSERT_TRUE(ConnectClient(d));
    d.net.JoinRandomRoom();
    ASSERT_TRUE(PumpUntil({&a, &b, &c, &d}, [&] { return d.net.InRoom(); }));
    EXPECT_EQ(d.net.CurrentRoom()->name, "A3-3333");
}

TEST_F(Rooms, PlayersAreListedInJoinOrderAndTheMasterPassesOnWhenItLeaves) {
    // The joiners enter in the order given, which the actor numbers 1, 2 and 3 below depend on.
    ASSERT_TRUE(SetUpRoom("A4-1000", 3, a, {&b, &c}));
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return b.net.Players().size() == 3; }));
    std::vector<std::pair<int, std::string>> seen;
    for (const NetPlayer& p : c.net.Players()) seen.emplace_back(p.actorNumber, p.nickname);
    EXPECT_THAT(seen, ElementsAre(std::pair(1, "Ana"), std::pair(2, "Bo"), std::pair(3, "Cy")));
    EXPECT_TRUE(a.net.IsMasterClient());
    EXPECT_FALSE(b.net.IsMasterClient());
    EXPECT_EQ(c.net.MasterClient()->actorNumber, 1);
    EXPECT_TRUE(c.net.LocalPlayer().isLocal);
    EXPECT_EQ(c.net.LocalPlayer().actorNumber, 3);
    EXPECT_TRUE(a.rec.Has("entered:2"));
    EXPECT_TRUE(a.rec.Has("entered:3"));

    a.net.LeaveRoom();
    // Waits for both sides: a's own "left", and c hearing that actor 2 is the new master. The
    // numbers of those who stay don't shift.
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.rec.Has("left") && c.rec.Has("master:2"); }));
    EXPECT_THAT(c.rec.Starting("playerLeft"), ElementsAre("playerLeft:1"));
    EXPECT_TRUE(b.rec.Has("master:2"));
    EXPECT_TRUE(b.net.IsMasterClient());
    EXPECT_FALSE(a.net.InRoom());
    EXPECT_EQ(c.net.CurrentRoom()->playerCount, 2);
}

TEST_F(Rooms, PropertiesMergeAndEveryMemberHearsTheChangedKeys) {
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    b.net.SetLocalPlayerProperties({{"IsPlayerReady", false}, {"PlayerLives", 3}});
    b.net.SetScore(0);
    b.net.SetLocalPlayerProperties({{"IsPlayerReady", true}});
    // Only the third call changes IsPlayerReady alone, so this event means the two before it have
    // arrived as well.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Count("playerProps:2:IsPlayerReady") == 1; }));
    EXPECT_THAT(a.rec.Starting("playerProps"),
                ElementsAre("playerProps:2:IsPlayerReady,PlayerLives", "playerProps:2:score", "playerProps:2:IsPlayerReady"));
    EXPECT_EQ(b.rec.Starting("playerProps"), a.rec.Starting("playerProps")) << "the sender hears its own too";
    // A reference, not a copy, so it is read before the next pump can change the player's
    // properties.
    const Properties& seen = a.net.FindPlayer(2)->properties;
    EXPECT_EQ(seen.at("IsPlayerReady"), PropertyValue(true));
    // The last call didn't mention PlayerLives, so a 3 here shows that setting properties merges
    // and doesn't replace.
    EXPECT_EQ(seen.at("PlayerLives"), PropertyValue(3));
    EXPECT_EQ(a.net.Score(2), 0);
    b.net.SetLocalPlayerProperties({{"score", 1e30f}});   // any peer may send any float
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Count("playerProps:2:score") == 2; }));
    // 1e30 is far beyond an int, and converting it directly would be undefined behaviour; Score
    // gives the largest int instead.
    EXPECT_EQ(a.net.Score(2), INT32_MAX);

    a.net.SetRoomProperties({{"StartTime", 12.5f}});
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.Has("roomProps:StartTime"); }));
    EXPECT_EQ(b.net.CurrentRoom()->properties.at("StartTime"), PropertyValue(12.5f));

    b.net.ClearLocalPlayerProperties();
    // Clearing is heard as one change that names every key removed, including the score set
    // through SetScore.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("playerProps:2:IsPlayerReady,PlayerLives,score"); }));
    EXPECT_TRUE(a.net.FindPlayer(2)->properties.empty());
    EXPECT_TRUE(b.net.LocalPlayer().properties.empty());
}

TEST_F(Rooms, PropertiesSetInTheLobbyGoWithThePlayerIntoARoom) {
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {}));
    ASSERT_TRUE(ConnectClient(b));
    b.net.SetLocalPlayerProperties({{"PlayerLives", 3}});
    // Outside a room the player has actor number 0; it becomes 2 on joining, and the properties
    // must follow.
    ASSERT_TRUE(PumpUntil({&b}, [&] { return b.rec.Has("playerProps:0:PlayerLives"); }));
    b.net.JoinRoom("A4-1000");
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.net.FindPlayer(2) != nullptr; }));
    EXPECT_EQ(a.net.FindPlayer(2)->properties.at("PlayerLives"), PropertyValue(3));
    EXPECT_EQ(b.net.LocalPlayer().properties.at("PlayerLives"), PropertyValue(3));
}

TEST_F(Rooms, TheMastersSceneIsLoadedByEveryMemberWithAutomaticSync) {
    TestClient d{server.Port(), "Di"};
    // Set on b and d but not on c. a doesn't set it either, yet loads the scene because it made
    // the call.
    b.net.SetAutomaticallySyncScene(true);
    d.net.SetAutomaticallySyncScene(true);
    ASSERT_TRUE(SetUpRoom("A4-1000", 4, a, {&b, &c}));
    a.net.LoadSceneForAll("MainGame");
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.rec.Has("scene:MainGame") && b.rec.Has("scene:MainGame"); }));
    // That something doesn't happen can't be waited for, so c gets a short time in which a stray
    // scene event could arrive.
    PumpFor({&a, &b, &c}, 0.05);
    EXPECT_FALSE(c.rec.Has("scene:MainGame")) << "sync is off on c";

    ASSERT_TRUE(ConnectClient(d));
    d.net.JoinRoom("A4-1000");
    ASSERT_TRUE(PumpUntil({&a, &d}, [&] { return d.rec.Has("scene:MainGame"); }));
    // The order matters: the scene comes after "joined", and only once.
    EXPECT_THAT(d.rec.lines, ElementsAre("connected", "joined", "scene:MainGame")) << "a late joiner follows too";
}

TEST_F(Rooms, TheSharedClockReadsAlikeOnEveryMember) {
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    // Let the first burst of clock probes come back.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.net.ClockRoundTrip() >= 0 && b.net.ClockRoundTrip() >= 0; }));
    PumpFor({&a, &b}, 0.3);
    const double ta = a.net.Time(), tb = b.net.Time();
    // The two readings are taken one after the other, so the 5 ms also covers the moment between
    // them.
    EXPECT_NEAR(ta, tb, 0.005);
    EXPECT_GT(ta, 0.0);
}

TEST_F(Rooms, TheCountdownFromStartTimeExpiresOnEveryMemberAfterFiveSeconds) {
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.net.ClockRoundTrip() >= 0 && b.net.ClockRoundTrip() >= 0; }));
    const double start = a.net.Time();
    // Only the start time is shared; each client works out the time left from it and its own view
    // of the room clock.
    a.net.SetRoomProperties({{"StartTime", static_cast<float>(start)}});
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.net.CountdownRunning(); }));
    // Up to a second may pass before b hears of the start, so 4.0 is allowed.
    EXPECT_GE(ShownSeconds(b.net.CountdownText()), 4.0) << b.net.CountdownText();
    EXPECT_LE(ShownSeconds(b.net.CountdownText()), 5.0) << b.net.CountdownText();
    // The countdown alone takes five seconds, hence a longer limit than the default.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("countdown") && b.rec.Has("countdown"); }, 15.0));
    // The float property costs a little precision; the shared clock agrees within milliseconds.
    EXPECT_GE(b.net.Time(), start + 5.0 - 0.01);
    // Time for a second expiry to show up before the events are counted.
    PumpFor({&a, &b}, 0.05);
    EXPECT_EQ(a.rec.Count("countdown"), 1u);
    EXPECT_EQ(b.rec.Count("countdown"), 1u);
    EXPECT_EQ(b.net.CountdownText(), "");
}

TEST_F(Rooms, AShorterCountdownIsTunedPerClient) {
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    // The duration isn't part of the room's properties, so both clients must set it to expire
    // together.
    a.net.SetCountdownDuration(0.3f);
    b.net.SetCountdownDuration(0.3f);
    a.net.SetRoomProperties({{"StartTime", static_cast<float>(a.net.Time())}});
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.net.CountdownRunning(); }));
    EXPECT_GE(ShownSeconds(b.net.CountdownText()), 0.0) << b.net.CountdownText();
    EXPECT_LE(ShownSeconds(b.net.CountdownText()), 0.3) << b.net.CountdownText();
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("countdown") && b.rec.Has("countdown"); }));
}

TEST(LongRunningServer, TheRoomClockStaysSmallEnoughForAFloatStartTime) {
    rooms::RoomServerSettings settings = TestServer::Defaults();
    settings.clockOrigin = 365.0 * 24 * 3600;   // a year of serving: a float holds only 2 s steps there
    TestServer server(settings);
    TestClient a{server.Port()}, b{server.Port()};
    ASSERT_TRUE(ConnectClient(a));
    // Compare the check after joining: entering a room switches Time() from the server's clock to
    // one that stays small.
    EXPECT_GT(a.net.Time(), settings.clockOrigin) << "outside a room: the server's own clock";
    a.net.CreateRoom("A4-1000", {2, true, true});
    ASSERT_TRUE(ConnectClient(b));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.net.InRoom(); }));
    b.net.JoinRoom("A4-1000");
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.net.InRoom(); }));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.net.ClockRoundTrip() >= 0 && b.net.ClockRoundTrip() >= 0; }));
    PumpFor({&a, &b}, 0.1);
    // Below 60 neighbouring floats are less than 0.00001 s apart. With 2 s steps the rounded start
    // could be off by up to a second, twice the countdown used below.
    EXPECT_LT(a.net.Time(), 60.0);
    EXPECT_NEAR(a.net.Time(), b.net.Time(), 0.005);

    a.net.SetCountdownDuration(0.5f);
    b.net.SetCountdownDuration(0.5f);
    const double start = a.net.Time();
    a.net.SetRoomProperties({{"StartTime", static_cast<float>(start)}});
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.net.CountdownRunning(); }));
    EXPECT_GE(ShownSeconds(b.net.CountdownText()), 0.0) << b.net.CountdownText();
    EXPECT_LE(ShownSeconds(b.net.CountdownText()), 0.5) << b.net.CountdownText();
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.Has("countdown"); }));
    EXPECT_GE(b.net.Time(), start + 0.5 - 0.01);
}

TEST_F(Rooms, ASceneLoadedOutsideARoomIsLoadedHereAlone) {
    b.net.SetAutomaticallySyncScene(true);
    ASSERT_TRUE(ConnectClient(a));
    ASSERT_TRUE(ConnectClient(b));
    a.net.JoinLobby();
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.net.InLobby(); }));
    // Outside a room the call still succeeds, but b, connected and with sync on, must hear
    // nothing.
    ASSERT_TRUE(a.net.LoadSceneForAll("Room"));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("scene:Room"); }));
    PumpFor({&a, &b}, 0.05);
    EXPECT_EQ(a.rec.Count("scene:Room"), 1u);
    EXPECT_FALSE(b.rec.Has("scene:Room"));
}

TEST_F(Rooms, NicknamesAreCleanedOfControlCharactersAndCut) {
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and the B of "Bob" is one.
    TestClient d{server.Port(), "\x01" "Bob\tthe\x7f builder, with a name far too long for a tag"};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&d}));
    // Control characters are removed, not replaced by spaces, so "Bob\tthe" becomes "Bobthe"; 31
    // characters are left after the cut.
    EXPECT_EQ(a.net.FindPlayer(2)->nickname, "Bobthe builder, with a name far");
}

} // namespace
} // namespace sk::net::test
