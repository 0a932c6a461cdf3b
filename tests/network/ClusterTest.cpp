// The room service as a cluster: a Redis of its own on a free loopback port and three
// skarvel-rooms processes, each started and stopped by the test. A client entering through any
// process sees every room and is moved to the one holding the room it joins.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "RawClient.h"
#include "server/cluster/RedisDirectory.h"
#include "server/cluster/TicketSigner.h"

extern char** environ;

namespace sk::net::test {
namespace {

constexpr const char* kKey = "the cluster key of this test, 0123456789";

// A loopback port nobody holds right now, of the given socket type.
uint16_t FreePort(int type) {
    const int fd = socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    close(fd);
    return ntohs(a.sin_port);
}

std::string RedisBinary() {
    for (const char* p : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"})
        if (access(p, X_OK) == 0) return p;
    return {};
}

// A child process, its output in a file; killed and reaped when it goes out of scope.
class Child {
public:
    Child(std::vector<std::string> args, const std::string& log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        Signal(SIGCONT);   // a stopped child takes its SIGKILL all the same, but be plain about it
        Kill();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool Started() const { return pid_ > 0; }
    void Signal(int sig) const {
        if (pid_ > 0) kill(pid_, sig);
    }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Redis and three room processes in a directory of the test's own.
class Cluster : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string redis = RedisBinary();
        if (redis.empty()) GTEST_SKIP() << "redis-server is not installed (scripts/packages.txt lists it)";
        char dir[] = "/tmp/skarvel-cluster-XXXXXX";
        ASSERT_TRUE(mkdtemp(dir));
        dir_ = dir;
        const std::string keyFile = dir_ + "/cluster.key";
        std::ofstream(keyFile) << kKey << "\n";
        chmod(keyFile.c_str(), 0600);
        redisPort_ = FreePort(SOCK_STREAM);
        children_.push_back(std::make_unique<Child>(
            std::vector<std::string>{redis, "--port", std::to_string(redisPort_), "--bind", "127.0.0.1", "--save", "",
                                     "--appendonly", "no", "--dir", dir_},
            dir_ + "/redis.log"));
        url_ = "redis://127.0.0.1:" + std::to_string(redisPort_);
        ASSERT_TRUE(directory_.SetUrl(url_, nullptr));
        ASSERT_TRUE(Eventually([&] { return directory_.Connect(); })) << "redis did not start";
        for (int i = 0; i < 3; ++i) {
            const uint16_t port = FreePort(SOCK_DGRAM);
            ports_.push_back(port);
            const std::string pub = "127.0.0.1:" + std::to_string(port);
            children_.push_back(std::make_unique<Child>(
                std::vector<std::string>{SKARVEL_ROOMS_BINARY, "--port", std::to_string(port), "--directory", url_,
                                         "--public", pub, "--cluster-key-file", keyFile, "--timeout-ms", "2000"},
                dir_ + "/rooms-" + std::to_string(i) + ".log"));
        }
        // Every process is in the directory.
        ASSERT_TRUE(Eventually([&] { return ProcessIds().size() == 3; })) << "the processes did not register";
    }
    void TearDown() override {
        children_.clear();   // every process killed and reaped
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    static bool Eventually(const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // Process id by public address.
    std::map<std::string, std::string> ProcessIds() {
        std::map<std::string, std::string> ids;
        if (auto snap = directory_.Read())
            for (const auto& p : snap->processes) ids[p.address] = p.id;
        return ids;
    }
    std::string Address(int i) const { return "127.0.0.1:" + std::to_string(ports_[static_cast<size_t>(i)]); }
    Child& Rooms(int i) { return *children_[static_cast<size_t>(i) + 1]; }
    Child& Redis() { return *children_[0]; }
    uint16_t PortOf(const std::string& address) const {
        for (int i = 0; i < 3; ++i)
            if (Address(i) == address) return ports_[static_cast<size_t>(i)];
        return 0;
    }

    // The room names a client's lobby shows now, from every update it got.
    static std::set<std::string> Listed(const TestClient& c) {
        std::set<std::string> names;
        for (const RoomInfo& r : c.rec.rooms) {
            if (r.removedFromList || !r.isVisible) names.erase(r.name);
            else names.insert(r.name);
        }
        return names;
    }
    bool Create(TestClient& c, const std::string& room) {
        return ConnectClient(c) && c.net.CreateRoom(room, {2, true, true}) &&
               PumpUntil({&c}, [&] { return c.net.InRoom(); });
    }

    std::string dir_, url_;
    uint16_t redisPort_ = 0;
    std::vector<uint16_t> ports_;
    std::vector<std::unique_ptr<Child>> children_;
    rooms::RedisDirectory directory_;
};

TEST_F(Cluster, AnyProcessListsEveryRoomAndMovesTheJoinerToItsHolder) {
    TestClient a{ports_[0], "Ana"}, b{ports_[1], "Bo"}, c{ports_[2], "Cy"};
    // Each creator waits out a beat, so the one before it counts as load and the next room goes
    // to a process without any.
    ASSERT_TRUE(Create(a, "A4-1001"));
    PumpFor({&a}, 1.3);
    ASSERT_TRUE(Create(b, "A4-1002"));
    PumpFor({&a, &b}, 1.3);
    ASSERT_TRUE(Create(c, "A4-1003"));
    EXPECT_EQ((std::set<std::string>{a.net.LinkedAddress(), b.net.LinkedAddress(), c.net.LinkedAddress()}).size(), 3u)
        << "rooms were not spread over the processes";

    TestClient lister{ports_[1], "Lis"};
    ASSERT_TRUE(ConnectClient(lister) && lister.net.JoinLobby());
    const std::set<std::string> all{"A4-1001", "A4-1002", "A4-1003"};
    EXPECT_TRUE(PumpUntil({&a, &b, &c, &lister}, [&] { return Listed(lister) == all; }, 5.0))
        << ::testing::PrintToString(Listed(lister));

    // Entering through the first process, joining the room the second holds: the game sees one
    // connection and a joined room.
    TestClient joiner{ports_[0], "Jo"};
    ASSERT_TRUE(ConnectClient(joiner));
    const std::string holder = b.net.LinkedAddress();
    ASSERT_TRUE(joiner.net.JoinRoom("A4-1002"));
    ASSERT_TRUE(PumpUntil({&a, &b, &c, &lister, &joiner}, [&] { return joiner.net.InRoom(); }))
        << ::testing::PrintToString(joiner.rec.lines);
    EXPECT_EQ(joiner.net.LinkedAddress(), holder);
    EXPECT_EQ(joiner.rec.Count("connected"), 1u);
    EXPECT_TRUE(joiner.rec.Starting("disconnected").empty());
    EXPECT_TRUE(PumpUntil({&b, &joiner}, [&] { return b.net.Players().size() == 2; }));
    EXPECT_EQ(joiner.net.CurrentRoom()->name, "A4-1002");

    // The process holding A4-1001 dies: its room leaves every list within five seconds while the
    // race on another process goes on.
    const std::string deadAddress = a.net.LinkedAddress();
    const int dead = deadAddress == Address(0) ? 0 : deadAddress == Address(1) ? 1 : 2;
    ASSERT_NE(deadAddress, holder);
    Rooms(dead).Kill();
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil({&b, &c, &lister, &joiner}, [&] { return !Listed(lister).contains("A4-1001"); }, 5.0))
        << ::testing::PrintToString(Listed(lister));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count(), 5.0);
    EXPECT_TRUE(Listed(lister).contains("A4-1002") && Listed(lister).contains("A4-1003"));
    ASSERT_TRUE(b.net.SetLocalPlayerProperties({{"Finished", true}}));
    EXPECT_TRUE(PumpUntil({&b, &joiner}, [&] { return joiner.rec.Has("playerProps:1:Finished"); }))
        << ::testing::PrintToString(joiner.rec.lines);
    EXPECT_TRUE(joiner.net.InRoom() && b.net.InRoom() && c.net.InRoom());
}

// Creations that arrive between two beats are counted where they go, so a burst of them through
// one process spreads over the cluster instead of piling onto the process that looked emptiest.
TEST_F(Cluster, ABurstOfCreationsThroughOneProcessSpreadsOverTheCluster) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));   // a beat: the first process knows the others
    TestClient a{ports_[0], "Ana"}, b{ports_[0], "Bo"}, c{ports_[0], "Cy"};
    ASSERT_TRUE(ConnectClient(a) && ConnectClient(b) && ConnectClient(c));
    ASSERT_TRUE(a.net.CreateRoom("A4-3001", {2, true, true}) && b.net.CreateRoom("A4-3002", {2, true, true}) &&
                c.net.CreateRoom("A4-3003", {2, true, true}));
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.net.InRoom() && b.net.InRoom() && c.net.InRoom(); }));
    EXPECT_EQ((std::set<std::string>{a.net.LinkedAddress(), b.net.LinkedAddress(), c.net.LinkedAddress()}).size(), 3u)
        << "rooms were not spread over the processes";
}

TEST_F(Cluster, CreatorsOnTwoProcessesCannotBothHaveOneName) {
    TestClient a{ports_[0], "Ana"}, b{ports_[1], "Bo"};
    ASSERT_TRUE(ConnectClient(a) && ConnectClient(b));
    ASSERT_TRUE(a.net.CreateRoom("A4-2000", {2, true, true}) && b.net.CreateRoom("A4-2000", {2, true, true}));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
        return (a.net.InRoom() || a.rec.Has("createFailed:NameTaken")) && (b.net.InRoom() || b.rec.Has("createFailed:NameTaken"));
    }));
    EXPECT_NE(a.net.InRoom(), b.net.InRoom());
}

// A ticket from the cluster itself is good once, at the process it names, and no other ticket
// opens anything.
TEST_F(Cluster, OnlyAFreshSignedTicketForThisProcessOpensARoomAndOnlyOnce) {
    TestClient owner{ports_[1], "Own"};
    ASSERT_TRUE(Create(owner, "A4-3000"));
    ASSERT_EQ(owner.net.LinkedAddress(), Address(1));
    PumpFor({&owner}, 1.3);   // listed in the directory

    RawClient asker(ports_[0]);
    ASSERT_TRUE(asker.Connect());
    asker.Send(proto::c2s::JoinRoom{"A4-3000"});
    const auto move = asker.WaitFor<proto::s2c::MoveTo>();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->address, Address(1));

    auto present = [&](const std::string& ticket) {
        RawClient r(ports_[1]);
        if (!r.Connect()) return std::string("no link");
        r.Send(proto::c2s::EnterWithTicket{ticket});
        std::string outcome = "nothing";
        r.Service(3.0, [&] {
            if (r.Take<proto::s2c::JoinedRoom>()) outcome = "joined";
            else if (auto f = r.Take<proto::s2c::OpFailed>()) outcome = f->reason == proto::Reason::NotAllowed ? "refused" : "failed";
            return outcome != "nothing";
        });
        return outcome;
    };
    const std::string id = ProcessIds()[Address(1)];
    ASSERT_FALSE(id.empty());
    rooms::Ticket t;
    t.kind = rooms::Ticket::Kind::Join;
    t.room = "A4-3000";
    t.process = id;
    t.nonce = rooms::TicketSigner::Nonce();
    t.expiresMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count() - 1000;
    const rooms::TicketSigner ours(kKey), theirs("another key entirely, 0123456789");
    rooms::Ticket fresh = t;
    fresh.expiresMs += 60000;
    rooms::Ticket elsewhere = fresh;
    elsewhere.process = ProcessIds()[Address(2)];

    EXPECT_EQ(present(""), "refused");
    EXPECT_EQ(present("not a ticket at all"), "refused");
    EXPECT_EQ(present(theirs.Sign(fresh)), "refused") << "forged";
    EXPECT_EQ(present(ours.Sign(t)), "refused") << "expired";
    EXPECT_EQ(present(ours.Sign(elsewhere)), "refused") << "for another process";
    std::string tampered = ours.Sign(fresh);
    tampered.back() = tampered.back() == '0' ? '1' : '0';   // the room's name changed after signing
    EXPECT_EQ(present(tampered), "refused") << "tampered";

    EXPECT_EQ(present(move->ticket), "joined");
    EXPECT_EQ(present(move->ticket), "refused") << "reused";
}

// Redis stops answering (SIGSTOP) in the middle of a race. The process holding the room keeps
// relaying it: a request that needs the directory waits for it on the side, and the race's calls
// sent after that request all arrive while it is still unanswered. Once Redis is back, new rooms
// are made again.
TEST_F(Cluster, ARedisThatStopsAnsweringDoesNotHoldUpTheRooms) {
    TestClient a{ports_[0], "Ana"};
    ASSERT_TRUE(Create(a, "A4-4000"));
    const uint16_t holder = PortOf(a.net.LinkedAddress());
    ASSERT_NE(holder, 0);
    TestClient b2{holder, "Bo"}, c{holder, "Cy"};
    ASSERT_TRUE(ConnectClient(b2) && b2.net.JoinRoom("A4-4000"));
    ASSERT_TRUE(PumpUntil({&a, &b2}, [&] { return b2.net.InRoom() && a.net.Players().size() == 2; }));
    ASSERT_TRUE(ConnectClient(c));
    PumpFor({&a, &b2, &c}, 1.3);   // a beat: the room is in the directory

    Redis().Signal(SIGSTOP);
    PumpFor({&a, &b2, &c}, 0.2);   // the holder's next directory call is on its way and stuck
    ASSERT_TRUE(c.net.CreateRoom("A4-4001", {2, true, true}));
    PumpFor({&a, &b2, &c}, 0.05);
    constexpr int kCalls = 5;
    for (int k = 0; k < kCalls; ++k) a.net.RemoteCall(ViewId{0}, "Checkpoint", RpcTarget::All, {k});
    auto answered = [&] { return c.net.InRoom() || !c.rec.Starting("createFailed").empty(); };
    ASSERT_TRUE(PumpUntil({&a, &b2, &c}, [&] { return b2.rec.calls.size() == kCalls || answered(); }, 10.0));
    EXPECT_EQ(b2.rec.calls.size(), static_cast<size_t>(kCalls)) << "the race waited for Redis";
    EXPECT_FALSE(answered()) << "the request that needs Redis was answered while Redis was stopped: "
                             << ::testing::PrintToString(c.rec.lines);
    // The request is answered in the end (refused, the directory being away) and the race goes on.
    EXPECT_TRUE(PumpUntil({&a, &b2, &c}, answered, 10.0));
    ASSERT_TRUE(b2.net.SetLocalPlayerProperties({{"Finished", true}}));
    const std::string finished = "playerProps:" + std::to_string(b2.net.LocalPlayer().actorNumber) + ":Finished";
    EXPECT_TRUE(PumpUntil({&a, &b2}, [&] { return a.rec.Has(finished); })) << ::testing::PrintToString(a.rec.lines);

    Redis().Signal(SIGCONT);
    int tries = 0;
    EXPECT_TRUE(Eventually([&] {
        TestClient e{holder, "Eve"};
        return Create(e, "A4-41" + std::to_string(10 + ++tries));
    }, 15.0)) << "no new room once Redis was back";
}

} // namespace
} // namespace sk::net::test
