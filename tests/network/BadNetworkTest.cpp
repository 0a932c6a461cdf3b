// Races over a bad network: the server in a network namespace of its own, the racers in two
// others, joined to it by veth pairs (through Debian's vde wirefilter where the line is slow and
// jittery, since this kernel has no netem), with nftables dropping a share of the datagrams each
// way or all of them for a while. Only the addresses inside the namespaces this test makes are used.
// It needs root (to make namespaces) and skips with the reason otherwise.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "NetTestSupport.h"

extern char** environ;

namespace sk::net::test {
namespace {

constexpr int kServerPort = 27960;
constexpr uint32_t kTimeoutMs = 6000;   // server and clients: silence after which a link is lost

bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A racer: the real client, its socket made inside one namespace.
struct Racer {
    explicit Racer(const std::string& host) : net(Settings(host)) { net.AddCallbacks(&rec); }
    static NetworkSettings Settings(const std::string& host) {
        NetworkSettings s;
        s.host = host;
        s.port = kServerPort;
        s.embedServerOnLoopback = false;
        s.timeoutMs = kTimeoutMs;
        return s;
    }
    EnetNetworkService net;
    Recorder rec;
};

class BadNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "making network namespaces needs root";
        if (!Shell("command -v ip") || !Shell("command -v nft")) GTEST_SKIP() << "ip or nft is missing (iproute2, nftables)";
        if (pipe(hold_) != 0) hold_[0] = hold_[1] = -1;
        home_ = open("/proc/self/ns/net", O_RDONLY);
    }
    // The server's namespace and the racers' two, each racers' side on a link of its own: a veth
    // pair, or with `delay` ("MS+JITTER", each way) a wire through a namespace where Debian's
    // vde wirefilter holds every frame back.
    void Build(const std::string& delay = "") {
        tag_ = "skv" + std::to_string(getpid() % 100000);
        const int net = 100 + getpid() % 100;
        ns_ = {tag_ + "s", tag_ + "b", tag_ + "c", tag_ + "w"};
        for (const std::string& n : ns_) ASSERT_TRUE(Shell("ip netns add " + n)) << n;
        for (const std::string& n : ns_) Shell("ip -n " + n + " link set lo up");
        for (int i = 1; i <= 2; ++i) {
            const std::string subnet = "10." + std::to_string(net) + "." + std::to_string(i);
            const std::string id = std::to_string(i);
            const std::string s = tag_ + "s" + id, r = tag_ + "r" + id;
            if (delay.empty()) {
                ASSERT_TRUE(Shell("ip link add " + s + " netns " + ns_[0] + " type veth peer name " + r + " netns " + ns_[i]));
            } else {
                // server -- bridge(ws, tap a) | vde hub -> wirefilter -> tap b | bridge(wr) -- racers
                const std::string w = "ip -n " + ns_[3] + " ";
                ASSERT_TRUE(Shell("ip link add " + s + " netns " + ns_[0] + " type veth peer name " + tag_ + "x" + id + " netns " + ns_[3]));
                ASSERT_TRUE(Shell("ip link add " + r + " netns " + ns_[i] + " type veth peer name " + tag_ + "y" + id + " netns " + ns_[3]));
                for (const char* part : {"a", "b"}) ASSERT_TRUE(Shell(w + "tuntap add " + tag_ + part + id + " mode tap"));
                for (const char* part : {"p", "q"}) ASSERT_TRUE(Shell(w + "link add " + tag_ + part + id + " type bridge"));
                Shell(w + "link set " + tag_ + "x" + id + " master " + tag_ + "p" + id);
                Shell(w + "link set " + tag_ + "a" + id + " master " + tag_ + "p" + id);
                Shell(w + "link set " + tag_ + "y" + id + " master " + tag_ + "q" + id);
                Shell(w + "link set " + tag_ + "b" + id + " master " + tag_ + "q" + id);
                for (const char* part : {"x", "y", "a", "b", "p", "q"}) Shell(w + "link set " + tag_ + part + id + " up");
                char dir[] = "/tmp/skarvel-wire-XXXXXX";
                ASSERT_TRUE(mkdtemp(dir));
                dirs_.push_back(dir);
                const std::string sock = std::string(dir) + "/hub";
                Spawn({"/usr/sbin/ip", "netns", "exec", ns_[3], "vde_switch", "--hub", "--tap", tag_ + "a" + id, "--sock", sock});
                ASSERT_TRUE(WaitForFile(sock + "/ctl")) << "vde_switch did not start";
                Spawn({"/usr/sbin/ip", "netns", "exec", ns_[3], "wirefilter", "-v", sock + ":tap://" + tag_ + "b" + id, "-d", delay});
            }
            ASSERT_TRUE(Shell("ip -n " + ns_[0] + " addr add " + subnet + ".1/24 dev " + s));
            ASSERT_TRUE(Shell("ip -n " + ns_[i] + " addr add " + subnet + ".2/24 dev " + r));
            Shell("ip -n " + ns_[0] + " link set " + s + " up");
            Shell("ip -n " + ns_[i] + " link set " + r + " up");
            server_.push_back(subnet + ".1");
        }
        Spawn({"/usr/sbin/ip", "netns", "exec", ns_[0], SKARVEL_ROOMS_BINARY, "--bind", "0.0.0.0", "--port",
               std::to_string(kServerPort), "--timeout-ms", std::to_string(kTimeoutMs)});
    }
    void TearDown() override {
        racers_.clear();
        if (home_ >= 0) setns(home_, CLONE_NEWNET), close(home_);
        for (pid_t pid : pids_) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        for (int fd : hold_)
            if (fd >= 0) close(fd);
        for (const std::string& n : ns_) Shell("ip netns del " + n);   // their links go with them
        for (const std::string& d : dirs_) Shell("rm -rf " + d);
    }
    // A child with its output dropped and its input held open (the vde tools stop at its end).
    void Spawn(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, hold_[0], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pids_.push_back(pid);
        posix_spawn_file_actions_destroy(&actions);
    }
    static bool WaitForFile(const std::string& path) {
        for (int i = 0; i < 250; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(20)))
            if (access(path.c_str(), F_OK) == 0) return true;
        return false;
    }

    // A racer in namespace 1 or 2, connected and greeted.
    Racer& Add(int side, const std::string& nick) {
        Enter(side);
        racers_.push_back(std::make_unique<Racer>(server_[static_cast<size_t>(side - 1)]));
        Racer& r = *racers_.back();
        r.net.SetNickname(nick);
        r.net.ConnectUsingSettings();   // the socket is made now, in this namespace
        setns(home_, CLONE_NEWNET);
        return r;
    }
    void Enter(int side) {
        const int fd = open(("/run/netns/" + ns_[static_cast<size_t>(side)]).c_str(), O_RDONLY);
        setns(fd, CLONE_NEWNET);
        close(fd);
    }
    // Drops `percent` of the datagrams each way on a racers' side (100: a partition); 0 lifts it.
    void Loss(int side, int percent) {
        const std::string nft = "ip netns exec " + ns_[static_cast<size_t>(side)] + " nft ";
        Shell(nft + "delete table inet skarvelfault");
        if (percent <= 0) return;
        Shell(nft + "add table inet skarvelfault");
        for (const char* hook : {"input", "output"}) {
            Shell(nft + "'add chain inet skarvelfault " + hook + " { type filter hook " + hook + " priority 0 ; }'");
            const std::string share = percent >= 100 ? "" : "numgen random mod 100 '<' " + std::to_string(percent) + " ";
            Shell(nft + "add rule inet skarvelfault " + hook + " meta l4proto udp " + share + "counter drop");
        }
    }
    bool PumpUntil(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            for (auto& r : racers_) r->net.Poll();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool All(const std::function<bool(Racer&)>& f) {
        for (auto& r : racers_)
            if (!f(*r)) return false;
        return true;
    }
    // Every racer joins one room, then each sends `checkpoints` reliable calls and its finish;
    // true when every racer saw every call and every finish of the others.
    bool Race(int checkpoints, double seconds) {
        Racer& first = *racers_.front();
        if (!PumpUntil([&] { return All([](Racer& r) { return r.net.IsConnected(); }); }, 15)) return false;
        first.net.CreateRoom("A4-1000", {static_cast<int>(racers_.size()), true, true});
        if (!PumpUntil([&] { return first.net.InRoom(); }, 15)) return false;
        for (size_t i = 1; i < racers_.size(); ++i) racers_[i]->net.JoinRoom("A4-1000");
        const size_t n = racers_.size();
        if (!PumpUntil([&] { return All([n](Racer& r) { return r.net.Players().size() == n; }); }, 15)) return false;
        for (int k = 0; k < checkpoints; ++k) {
            for (auto& r : racers_) r->net.RemoteCall(ViewId{0}, "Checkpoint", RpcTarget::All, {k});
            PumpUntil([] { return false; }, 0.05);
        }
        for (auto& r : racers_) r->net.SetLocalPlayerProperties({{"Finished", true}});
        return PumpUntil([&] {
            return All([&](Racer& r) {
                size_t finished = 0;
                for (const NetPlayer& p : r.net.Players())
                    if (p.properties.contains("Finished")) ++finished;
                return r.rec.calls.size() == static_cast<size_t>(checkpoints) * n && finished == n;
            });
        }, seconds);
    }

    std::string tag_;
    std::vector<std::string> ns_, server_, dirs_;
    std::vector<pid_t> pids_;
    int home_ = -1;
    int hold_[2] = {-1, -1};
    std::vector<std::unique_ptr<Racer>> racers_;
};

struct LossCase {
    int racers, percent;
    const char* delay;   // each way: half the round trip, and its jitter
    double leastRoundTrip;   // seconds: proof that the slow wire is in the path
};

class BadNetworkLoss : public BadNetwork, public ::testing::WithParamInterface<LossCase> {};

TEST_P(BadNetworkLoss, EveryRacerSeesEveryCheckpointAndFinish) {
    if (!Shell("command -v wirefilter")) GTEST_SKIP() << "vde2's wirefilter is missing";
    Build(GetParam().delay);
    if (HasFatalFailure()) return;
    for (int i = 0; i < GetParam().racers; ++i) Add(1 + i % 2, "R" + std::to_string(i));
    Loss(1, GetParam().percent);
    Loss(2, GetParam().percent);
    EXPECT_TRUE(Race(20, 30.0));
    for (auto& r : racers_) EXPECT_GT(r->net.ClockRoundTrip(), GetParam().leastRoundTrip);
    std::printf("round trip %.0f ms\n", racers_.front()->net.ClockRoundTrip() * 1000);
}

INSTANTIATE_TEST_SUITE_P(Race, BadNetworkLoss, ::testing::Values(LossCase{2, 5, "50+10", 0.08}, LossCase{4, 5, "50+10", 0.08},
                                                                   LossCase{2, 10, "125+25", 0.2}),
                         [](const auto& i) {
                             return std::to_string(i.param.racers) + "racers" + std::to_string(i.param.percent) + "pcLoss";
                         });

TEST_F(BadNetwork, ARacerCutOffForThreeSecondsComesBackToTheSameRace) {
    Build();
    if (HasFatalFailure()) return;
    Racer& a = Add(1, "Ana");
    Racer& b = Add(2, "Bo");
    ASSERT_TRUE(Race(1, 15.0));
    Loss(2, 100);
    PumpUntil([] { return false; }, 3.0);
    Loss(2, 0);
    a.net.RemoteCall(ViewId{0}, "Checkpoint", RpcTarget::All, {7});
    EXPECT_TRUE(PumpUntil([&] { return b.rec.calls.size() == 3; }, 10.0));
    EXPECT_TRUE(b.net.InRoom() && a.net.Players().size() == 2);
    EXPECT_TRUE(b.rec.Starting("disconnected").empty());
}

TEST_F(BadNetwork, ARacerCutOffPastTheTimeoutIsTakenOutAndTheOthersFinish) {
    Build();
    if (HasFatalFailure()) return;
    Racer& a = Add(1, "Ana");
    Racer& c = Add(1, "Cy");
    Racer& b = Add(2, "Bo");
    ASSERT_TRUE(Race(1, 15.0));
    Loss(2, 100);
    EXPECT_TRUE(PumpUntil([&] { return a.net.Players().size() == 2 && c.net.Players().size() == 2; }, kTimeoutMs / 1000.0 + 10))
        << "the cut-off racer was not taken out";
    EXPECT_TRUE(PumpUntil([&] { return b.rec.Has("disconnected:ConnectionLost"); }, 10.0)) << ::testing::PrintToString(b.rec.lines);
    a.net.SetLocalPlayerProperties({{"Won", true}});
    EXPECT_TRUE(PumpUntil([&] { return c.rec.Has("playerProps:1:Won"); }, 5.0)) << ::testing::PrintToString(c.rec.lines);
}

} // namespace
} // namespace sk::net::test
