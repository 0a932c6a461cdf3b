// The skarvel-rooms binary itself: it says where it serves, logs a line per connect, room change
// and disconnect, and stops cleanly on SIGTERM and SIGINT.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>


#include <gtest/gtest.h>

#include "NetTestSupport.h"

extern char** environ;

namespace sk::net::test {
namespace {

// The binary on a port of its own, its log read through a pipe.
class ServerProcess {
public:
    ServerProcess() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string path = SKARVEL_ROOMS_BINARY;
        char* argv[] = {path.data(), const_cast<char*>("--port"), const_cast<char*>("0"), nullptr};
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        log_ = fds[0];
        fcntl(log_, F_SETFL, O_NONBLOCK);
    }
    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (log_ >= 0) close(log_);
    }
    bool Started() const { return pid_ > 0; }
    void Signal(int sig) { kill(pid_, sig); }

    // Reads the log until a line holds `text` or `seconds` pass; what follows `text` on it.
    std::optional<std::string> WaitForLine(const std::string& text, double seconds, std::initializer_list<TestClient*> pump = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            for (TestClient* c : pump) c->net.Poll();
            Read();
            for (; scanned_ < lines_.size(); ++scanned_) {
                const size_t at = lines_[scanned_].find(text);
                if (at != std::string::npos) return lines_[scanned_++].substr(at + text.size());
            }
            pollfd p{log_, POLLIN, 0};
            poll(&p, 1, 5);
        }
        return std::nullopt;
    }
    // Sends `sig` and waits for the exit; the exit status, or -1 when it did not stop in time.
    int StopWith(int sig, double seconds) {
        kill(pid_, sig);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

private:
    void Read() {
        char buf[4096];
        ssize_t n;
        while ((n = read(log_, buf, sizeof buf)) > 0) partial_.append(buf, static_cast<size_t>(n));
        for (size_t at; (at = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, at));
            partial_.erase(0, at + 1);
        }
    }

    pid_t pid_ = -1;
    int log_ = -1;
    bool exited_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t scanned_ = 0;
};

class ServerBinary : public ::testing::TestWithParam<int> {};

TEST_P(ServerBinary, LogsEveryConnectAndRoomChangeAndStopsCleanlyOnTheSignal) {
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    const auto port = server.WaitForLine("serving on 127.0.0.1:", 10.0);
    ASSERT_TRUE(port) << "no serving line";
    TestClient a{static_cast<uint16_t>(std::stoi(*port)), "Ana"};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {}));
    EXPECT_TRUE(server.WaitForLine("connect #1 127.0.0.1:", 5.0, {&a}));
    EXPECT_TRUE(server.WaitForLine(R"(room "A4-1000" created by #1)", 5.0, {&a}));
    EXPECT_TRUE(server.WaitForLine(R"(#1 "Ana" joined "A4-1000" as actor 1)", 5.0, {&a}));
    a.net.Disconnect();
    EXPECT_TRUE(server.WaitForLine(R"(room "A4-1000" closed)", 5.0, {&a}));
    EXPECT_TRUE(server.WaitForLine("disconnect #1 (left)", 5.0, {&a}));
    EXPECT_EQ(server.StopWith(GetParam(), 10.0), 0);
    EXPECT_TRUE(server.WaitForLine("stopped", 1.0));
}

INSTANTIATE_TEST_SUITE_P(Rooms, ServerBinary, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& i) { return std::string(i.param == SIGTERM ? "sigterm" : "sigint"); });

TEST(ServerBinary, SigtermDrainsTheRoomsAndTellsEveryPlayerAtOnce) {
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    const auto port = server.WaitForLine("serving on 127.0.0.1:", 10.0);
    ASSERT_TRUE(port);
    const auto p = static_cast<uint16_t>(std::stoi(*port));
    TestClient a{p, "Ana"}, b{p, "Bo"};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {&b}));
    server.Signal(SIGTERM);
    EXPECT_TRUE(server.WaitForLine("stopping: closing 1 rooms of 2 clients", 5.0, {&a, &b}));
    EXPECT_TRUE(server.WaitForLine(R"(room "A4-1000" closed (empty))", 5.0, {&a, &b}));
    EXPECT_TRUE(server.WaitForLine("stopped", 5.0, {&a, &b}));
    // Told, not left to find out by a timeout.
    EXPECT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("disconnected:DroppedByServer") && b.rec.Has("disconnected:DroppedByServer"); }, 1.0))
        << ::testing::PrintToString(a.rec.lines) << ::testing::PrintToString(b.rec.lines);
    EXPECT_EQ(server.StopWith(SIGTERM, 5.0), 0);
}

TEST(ServerBinary, AClientReportsItsLinkLostWhenTheServerFallsSilent) {
    ServerProcess server;
    ASSERT_TRUE(server.Started());
    const auto port = server.WaitForLine("serving on 127.0.0.1:", 10.0);
    ASSERT_TRUE(port);
    TestClient a{static_cast<uint16_t>(std::stoi(*port))};
    ASSERT_TRUE(SetUpRoom("A4-1000", 2, a, {}));
    server.Signal(SIGSTOP);   // alive but silent: no goodbye ever comes
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.rec.Has("disconnected:ConnectionLost"); }, 20.0)) << ::testing::PrintToString(a.rec.lines);
    EXPECT_FALSE(a.net.InRoom());
    EXPECT_FALSE(a.net.IsConnected());
    server.Signal(SIGCONT);
}

} // namespace
} // namespace sk::net::test
