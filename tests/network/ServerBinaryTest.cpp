// The skarvel-rooms binary itself: it says where it serves, logs a line per connect, room change
// and disconnect, and stops cleanly on SIGTERM and SIGINT.
#include <signal.h>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "ServerProcess.h"

namespace sk::net::test {
namespace {

// The parameter is the signal that stops the server.
class ServerBinary : public ::testing::TestWithParam<int> {};

TEST_P(ServerBinary, LogsEveryConnectAndRoomChangeAndStopsCleanlyOnTheSignal) {
    ServerProcess server;
    ASSERT_TRUE(server.Serving()) << "no serving line";
    TestClient a{server.Port(), "Ana"};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {}));
    // WaitForLine moves past each line it matches, so these expectations must stand in the order
    // the server logs them. It polls a meanwhile, which keeps the client's connection going.
    EXPECT_TRUE(server.WaitForLine("connect #1 127.0.0.1:", 5.0, {&a}));
    EXPECT_TRUE(server.WaitForLine(R"(room "A4-1000" created by #1)", 5.0, {&a}));
    EXPECT_TRUE(server.WaitForLine(R"(#1 "Ana" joined "A4-1000" as actor 1)", 5.0, {&a}));
    a.net.Disconnect();
    EXPECT_TRUE(server.WaitForLine(R"(room "A4-1000" closed)", 5.0, {&a}));
    EXPECT_TRUE(server.WaitForLine("disconnect #1 (left)", 5.0, {&a}));
    // 0 means a normal exit; a process killed by SIGTERM (15) would give 128 + 15 = 143.
    EXPECT_EQ(server.StopWith(GetParam(), 10.0), 0);
    // What the server wrote before it exited can still be read from the pipe.
    EXPECT_TRUE(server.WaitForLine("stopped", 1.0));
}

INSTANTIATE_TEST_SUITE_P(Rooms, ServerBinary, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& i) { return std::string(i.param == SIGTERM ? "sigterm" : "sigint"); });

TEST(ServerBinary, SigtermDrainsTheRoomsAndTellsEveryPlayerAtOnce) {
    ServerProcess server;
    ASSERT_TRUE(server.Serving());
    TestClient a{server.Port(), "Ana"}, b{server.Port(), "Bo"};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    // Signal returns at once, so both clients can be polled while the server drains; StopWith
    // would block without polling them.
    server.Signal(SIGTERM);
    EXPECT_TRUE(server.WaitForLine("stopping: closing 1 rooms of 2 clients", 5.0, {&a, &b}));
    EXPECT_TRUE(server.WaitForLine(R"(room "A4-1000" closed (empty))", 5.0, {&a, &b}));
    EXPECT_TRUE(server.WaitForLine("stopped", 5.0, {&a, &b}));
    // Told, not left to find out by a timeout.
    EXPECT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("disconnected:DroppedByServer") && b.rec.Has("disconnected:DroppedByServer"); }, 1.0))
        << ::testing::PrintToString(a.rec.lines) << ::testing::PrintToString(b.rec.lines);
    // The process hasn't been waited for yet, so its pid still exists and StopWith can collect the
    // exit status.
    EXPECT_EQ(server.StopWith(SIGTERM, 5.0), 0);
}

TEST(ServerBinary, AClientReportsItsLinkLostWhenTheServerFallsSilent) {
    ServerProcess server;
    ASSERT_TRUE(server.Serving());
    TestClient a{server.Port()};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {}));
    server.Signal(SIGSTOP);   // alive but silent: no goodbye ever comes
    // Only the client's own timeout can end this link, hence the long limit.
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.rec.Has("disconnected:ConnectionLost"); }, 20.0)) << ::testing::PrintToString(a.rec.lines);
    EXPECT_FALSE(a.net.InRoom());
    EXPECT_FALSE(a.net.IsConnected());
    // Lets the process run again; ServerProcess kills and reaps it on destruction.
    server.Signal(SIGCONT);
}

} // namespace
} // namespace sk::net::test
