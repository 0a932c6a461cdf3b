// The race's traffic over a bad network, with the real client: the server in a network namespace
// of its own and the racers in two others (see NetnsLab). It needs root (to make namespaces) and
// skips with the reason otherwise.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "NetnsLab.h"

namespace sk::net::test {
namespace {

constexpr int kServerPort = 27960;
constexpr uint32_t kTimeoutMs = 6000;   // server and clients: silence after which a link is lost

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
        if (const std::string why = NetnsLab::Unavailable(false); !why.empty()) GTEST_SKIP() << why;
    }
    void TearDown() override { racers_.clear(); }
    // The lab and its server; `delay` as NetnsLab::Build takes it.
    void Build(const std::string& delay = "") {
        ASSERT_TRUE(lab_.Build(delay)) << lab_.error;
        lab_.StartServer(kServerPort, {"--timeout-ms", std::to_string(kTimeoutMs)});
    }

    // A racer in namespace 1 or 2, connected and greeted.
    Racer& Add(int side, const std::string& nick) {
        lab_.Enter(side);
        racers_.push_back(std::make_unique<Racer>(lab_.ServerHost(side)));
        Racer& r = *racers_.back();
        r.net.SetNickname(nick);
        r.net.ConnectUsingSettings();   // the socket is made now, in this namespace
        lab_.Home();
        return r;
    }
    void Loss(int side, int percent) { lab_.Loss(side, percent); }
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

    NetnsLab lab_;
    std::vector<std::unique_ptr<Racer>> racers_;
};

struct LossCase {
    int racers, percent;
    const char* delay;   // each way: half the round trip, and its jitter
    double leastRoundTrip;   // seconds: proof that the slow wire is in the path
};

class BadNetworkLoss : public BadNetwork, public ::testing::WithParamInterface<LossCase> {};

TEST_P(BadNetworkLoss, EveryRacerSeesEveryCheckpointAndFinish) {
    if (const std::string why = NetnsLab::Unavailable(true); !why.empty()) GTEST_SKIP() << why;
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
