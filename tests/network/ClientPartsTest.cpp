// The client's pieces that need no network: the room countdown, pose blending, the clock
// estimate, server addresses, callback receivers, and the offline stand-in.
#include <limits>

#include <gtest/gtest.h>

#include "services/network/CallbackList.h"
#include "services/network/ClockSync.h"
#include "services/network/NetworkSettings.h"
#include "services/network/OfflineNetworkService.h"
#include "services/network/PoseInterpolator.h"
#include "services/network/RoomCountdown.h"
#include "services/network/StoredNetworkSettings.h"
#include "engine/store/SettingsStore.h"

namespace sk::net {
namespace {

// The time is absolute, with the countdown started at 100; expires says whether an Update at that
// time reports the end.
struct CountdownCase { const char* name; double now; const char* text; bool expires; };

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, ShowsTheSecondsLeftAndRunsOutAfterFiveSeconds) {
    RoomCountdown c;   // the default length
    c.Start(100.0);
    // Text is read before Update, because Update ends the countdown and the text is then empty.
    // Past the end it stays at 0.00 and doesn't go negative.
    EXPECT_EQ(c.Text(GetParam().now), GetParam().text);
    // The end is inclusive: 104.999 is still running, 105.0 has run out.
    EXPECT_EQ(c.Update(GetParam().now), GetParam().expires);
    // Whenever it ran out, the expiry is raised once and only once.
    EXPECT_EQ(c.Update(GetParam().now + 10), !GetParam().expires);
    EXPECT_FALSE(c.Update(GetParam().now + 20));
}

// At 101.75, 1.75 of the 5 seconds are gone, which leaves 3.25.
INSTANTIATE_TEST_SUITE_P(RoomCountdown, Countdown, ::testing::Values(
    CountdownCase{"atStart", 100.0, "Game starts in 5.00 seconds", false},
    CountdownCase{"midway", 101.75, "Game starts in 3.25 seconds", false},
    CountdownCase{"justBefore", 104.999, "Game starts in 0.00 seconds", false},
    CountdownCase{"atFive", 105.0, "Game starts in 0.00 seconds", true},
    CountdownCase{"longPast", 230.0, "Game starts in 0.00 seconds", true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(RoomCountdown, IsTunableAndSilentWhenNotRunning) {
    RoomCountdown c;
    // Before Start there is no text and no expiry, however late the time given.
    EXPECT_EQ(c.Text(0), "");
    EXPECT_FALSE(c.Update(1000));
    c.SetDuration(2.0f);
    c.Start(10.0);
    EXPECT_EQ(c.Text(10.5), "Game starts in 1.50 seconds");
    // Started at 10 with a length of 2, so it ends at 12 and its text goes empty at once.
    EXPECT_TRUE(c.Update(12.0));
    EXPECT_EQ(c.Text(12.0), "");
}

// Time 1.25 lies a quarter of the way from the pose at 1.0 to the one at 2.0, so x is 2.5 of 10
// and the turn is 22.5 of 90 degrees.
TEST(PoseInterpolator, BlendsBetweenTheTwoPosesAroundTheTimeAndHoldsAtTheEnds) {
    PoseInterpolator p;
    glm::vec3 pos;
    glm::quat rot;
    // With no pose pushed there is nothing to show, and Sample says so.
    EXPECT_FALSE(p.Sample(0, pos, rot));
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    p.Push(1.0, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    p.Push(2.0, {10, 0, 0}, turned);
    // Poses must come in rising time order. Had this one been kept, x at 1.25 would be 49.5,
    // halfway to 99.
    p.Push(1.5, {99, 99, 99}, glm::quat(1, 0, 0, 0));   // arrived late: ignored
    ASSERT_TRUE(p.Sample(1.25, pos, rot));
    EXPECT_FLOAT_EQ(pos.x, 2.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(rot)), 22.5f, 0.01f);
    // Outside the known times the nearest pose is held. Running the motion on to 3.0 would give x
    // = 20, but it stays at 10.
    p.Sample(0.5, pos, rot);
    EXPECT_FLOAT_EQ(pos.x, 0.0f);
    p.Sample(3.0, pos, rot);
    EXPECT_FLOAT_EQ(pos.x, 10.0f);
}

TEST(ClockSync, TrustsTheFastestRecentRoundTrip) {
    ClockSync c;
    // The greeting gives a first estimate: server 50 at local 10, an offset of 40.
    c.Greeted(50.0, 10.0);
    EXPECT_DOUBLE_EQ(c.ServerTime(10.0), 50.0);
    c.Sample(11.0, 51.2, 11.4);     // slow trip: a 0.2 s guess either way
    // Sent at 12.0 and received at 12.02, so the server's 52.01 is matched with local 12.01: an
    // offset of 40, which turns local 20 into 60. The round trip of 0.02 beats the earlier 0.4 and
    // is the one kept as best.
    c.Sample(12.0, 52.01, 12.02);   // fast trip: the server is exactly 40 s ahead
    EXPECT_NEAR(c.ServerTime(20.0), 60.0, 1e-9);
    EXPECT_NEAR(c.BestRoundTrip(), 0.02, 1e-9);
}

// Host and port are what the caller's variables must hold afterwards, also when the text is
// refused.
struct AddressCase { const char* name; const char* text; bool ok; const char* host; int port; };

class ServerAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ServerAddress, ReadsHostAndPort) {
    // Filled beforehand to show what the parser leaves alone: a text without a port keeps the
    // caller's port, and a refused text changes neither value.
    std::string host = "unchanged";
    int port = 27960;
    EXPECT_EQ(ParseServerAddress(GetParam().text, host, port), GetParam().ok);
    EXPECT_EQ(host, GetParam().host);
    EXPECT_EQ(port, GetParam().port);
}

// Ports run from 1 to 65535, so 0 and 70000 are refused. ":4000" has a good port but no host, and
// the port still stays 27960: nothing is written unless the whole text is good.
INSTANTIATE_TEST_SUITE_P(NetworkSettings, ServerAddress, ::testing::Values(
    AddressCase{"hostAndPort", "10.0.0.2:4000", true, "10.0.0.2", 4000},
    AddressCase{"hostOnly", "rooms.local", true, "rooms.local", 27960},
    AddressCase{"portZero", "127.0.0.1:0", false, "unchanged", 27960},
    AddressCase{"portTooLarge", "127.0.0.1:70000", false, "unchanged", 27960},
    AddressCase{"portNotANumber", "127.0.0.1:abc", false, "unchanged", 27960},
    AddressCase{"noHost", ":4000", false, "unchanged", 27960}),
    [](const auto& i) { return std::string(i.param.name); });

// What is stored and what the command line gives, then the result expected of Load.
struct StoredCase {
    const char* name;
    const char* stored;   // nullptr: no such setting
    const char* flag;
    bool ok;
    const char* host;
    int port;
    const char* errorNames;   // a word the error must hold ("" when ok)
};

class StoredSettings : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredSettings, TheFlagOverridesTheStoreAndABadValueIsReportedAndKept) {
    SettingsStore store;
    store.OpenInMemory();
    if (GetParam().stored) store.SetString(StoredNetworkSettings::kServerAddressKey, GetParam().stored);
    NetworkSettings settings;
    std::string error;
    EXPECT_EQ(StoredNetworkSettings::Load(store, GetParam().flag, settings, &error), GetParam().ok);
    EXPECT_EQ(settings.host, GetParam().host);
    EXPECT_EQ(settings.port, GetParam().port);
    // Searching for an empty string always succeeds, so the cases that go well put no demand on
    // the error text.
    EXPECT_NE(error.find(GetParam().errorNames), std::string::npos) << error;
    if (GetParam().stored) {
        // Load only reads: a bad value stays in the store as the user wrote it.
        EXPECT_EQ(store.GetString(StoredNetworkSettings::kServerAddressKey), GetParam().stored) << "left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(NetworkSettings, StoredSettings, ::testing::Values(
    StoredCase{"nothing", nullptr, "", true, "127.0.0.1", kDefaultRoomPort, ""},
    StoredCase{"stored", "10.0.0.7:4100", "", true, "10.0.0.7", 4100, ""},
    StoredCase{"storedHostOnly", "rooms.lan", "", true, "rooms.lan", kDefaultRoomPort, ""},
    StoredCase{"flagWins", "10.0.0.7:4100", "127.0.0.1:5000", true, "127.0.0.1", 5000, ""},
    StoredCase{"badStored", "10.0.0.7:http", "", false, "127.0.0.1", kDefaultRoomPort, "ServerAddress"},
    StoredCase{"badFlagKeepsStored", "10.0.0.7:4100", "host:99999", false, "10.0.0.7", 4100, "--server"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(StoredSettings, ARememberedAddressIsUsedNextTimeAndABadOneIsNotStored) {
    SettingsStore store;
    store.OpenInMemory();
    // The address is checked before it is written, so a refused one doesn't even create the key.
    EXPECT_FALSE(StoredNetworkSettings::Remember(store, "10.0.0.9:0"));
    EXPECT_FALSE(store.HasKey(StoredNetworkSettings::kServerAddressKey));
    ASSERT_TRUE(StoredNetworkSettings::Remember(store, "10.0.0.9"));
    NetworkSettings settings;
    ASSERT_TRUE(StoredNetworkSettings::Load(store, "", settings));
    EXPECT_EQ(settings.host, "10.0.0.9");
    // Only the host was remembered; the port comes from the default at load time.
    EXPECT_EQ(settings.port, kDefaultRoomPort);
}

struct Counting : NetworkCallbacks {
    int joined = 0;
    void OnJoinedRoom() override { ++joined; }
};

TEST(CallbackList, AReceiverRemovedDuringDeliveryGetsNothingMore) {
    CallbackList list;
    Counting a, b;
    struct Remover : NetworkCallbacks {
        CallbackList* list;
        NetworkCallbacks* victim;
        void OnJoinedRoom() override { list->Remove(victim); }
    } remover;
    remover.list = &list;
    remover.victim = &b;
    list.Add(&a);
    list.Add(&remover);
    // Added after the remover, so b is still waiting for its turn when it is removed.
    list.Add(&b);
    // In the first pass a is called, then b is taken out before its turn. The second pass calls a
    // again and removes b once more, which must do no harm though b is already gone. Hence 2 and
    // 0.
    list.Each([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
    list.Each([](NetworkCallbacks& c) { c.OnJoinedRoom(); });
    EXPECT_EQ(a.joined, 2);
    EXPECT_EQ(b.joined, 0);
}

TEST(OfflineNetworkService, RefusesEverythingAndReportsNothing) {
    struct Anything : NetworkCallbacks {
        int calls = 0;
        void OnConnectedToMaster() override { ++calls; }
        void OnDisconnected(DisconnectCause) override { ++calls; }
        void OnObjectSpawned(const NetObject&) override { ++calls; }
    } rec;
    OfflineNetworkService net;
    net.AddCallbacks(&rec);
    EXPECT_FALSE(net.ConnectUsingSettings());
    EXPECT_FALSE(net.CreateRoom("A4-1000", {}));
    EXPECT_FALSE(net.Spawn("Perso", {}, {}));
    EXPECT_FALSE(net.RemoteCall(ViewId{1}, "StartGame", RpcTarget::AllBuffered, {}));
    net.SetNickname("Ana");
    net.Poll();
    EXPECT_EQ(rec.calls, 0);
    EXPECT_FALSE(net.IsConnected());
    EXPECT_FALSE(net.InRoom());
    EXPECT_EQ(net.Nickname(), "Ana");
    EXPECT_EQ(net.CountdownText(), "");
}

struct PropertyIntCase { const char* name; PropertyValue value; int expected; };

class PropertyAsInt : public ::testing::TestWithParam<PropertyIntCase> {};

// Any member may publish any float: one past an int's range is cut to it, never converted as is.
TEST_P(PropertyAsInt, ReadsAWholeNumberWithinRangeWhateverAPeerSent) {
    EXPECT_EQ(PropertyInt(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ClientParts, PropertyAsInt, ::testing::Values(
    PropertyIntCase{"int", 7, 7},
    PropertyIntCase{"fraction", 3.9f, 3},
    PropertyIntCase{"negativeFraction", -3.9f, -3},
    PropertyIntCase{"huge", 1e30f, INT32_MAX},
    PropertyIntCase{"hugeNegative", -1e30f, INT32_MIN},
    PropertyIntCase{"justPastTheRange", 2147483648.0f, INT32_MAX},
    PropertyIntCase{"infinity", std::numeric_limits<float>::infinity(), INT32_MAX},
    PropertyIntCase{"notANumber", std::numeric_limits<float>::quiet_NaN(), 0},
    PropertyIntCase{"bool", true, 1}),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
} // namespace sk::net
