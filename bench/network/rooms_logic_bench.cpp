// The room logic without the transport: what decoding, checking and relaying one message costs
// the server's thread, next to what the load generator measures with ENet and the kernel.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "server/RoomService.h"
#include "server/protocol/ProtocolCodec.h"

namespace {

using namespace sk;

// Counts what would go out; sends nothing.
class CountingOutbox : public rooms::Outbox {
public:
    uint64_t deliveries = 0;
    void SendBytes(rooms::ClientSession&, const std::vector<uint8_t>&, uint8_t) override { ++deliveries; }
    void RoomBytes(const rooms::Room& room, const std::vector<uint8_t>&, uint8_t, const rooms::ClientSession* except) override {
        deliveries += room.members.size() - (except ? 1 : 0);
    }
    void Log(const std::string&) override {}
    double Now() const override { return now; }
    void Kick(rooms::ClientSession&) override {}
    double now = 0;
};

struct Bench {
    explicit Bench(int players) : ctx{out, settings, stats}, service(ctx) {
        for (int i = 0; i < players; ++i) {
            auto s = std::make_unique<rooms::ClientSession>();
            s->id = static_cast<uint32_t>(i + 1);
            Feed(*s, proto::c2s::Hello{proto::kProtocolVersion, "bot", ""});
            if (i == 0) Feed(*s, proto::c2s::CreateRoom{"bench-1000", static_cast<uint8_t>(players), true, true});
            else Feed(*s, proto::c2s::JoinRoom{"bench-1000"});
            sessions.push_back(std::move(s));
        }
    }
    template <class T>
    void Feed(rooms::ClientSession& s, const T& m) {
        proto::Encode(m, bytes);
        Feed(s, bytes);
    }
    void Feed(rooms::ClientSession& s, const std::vector<uint8_t>& b) {
        auto m = proto::DecodeClientMessage(b.data(), b.size());
        if (m) service.Dispatch(s, *m);
    }
    CountingOutbox out;
    rooms::RoomServerSettings settings;
    rooms::ServerStats stats;
    rooms::RoomContext ctx;
    rooms::RoomService service;
    std::vector<std::unique_ptr<rooms::ClientSession>> sessions;
    std::vector<uint8_t> bytes;
};

void BM_DecodeRemoteCall(benchmark::State& state) {
    std::vector<uint8_t> b;
    proto::Encode(proto::c2s::RemoteCall{0, proto::CallTarget::All, "RpcSignalPointArriver", {std::string("Ana")}}, b);
    for (auto _ : state) benchmark::DoNotOptimize(proto::DecodeClientMessage(b.data(), b.size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeRemoteCall);

// One remote call to All in a room of N players: decoded, checked, encoded once, N deliveries.
void BM_RelayRemoteCall(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    std::vector<uint8_t> b;
    proto::Encode(proto::c2s::RemoteCall{0, proto::CallTarget::All, "Tick", {int32_t{7}}}, b);
    const uint64_t before = bench.out.deliveries;
    for (auto _ : state) bench.Feed(*bench.sessions[1], b);
    state.counters["deliveries/s"] =
        benchmark::Counter(static_cast<double>(bench.out.deliveries - before), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RelayRemoteCall)->Arg(4)->Arg(8);

// Every member of a room of N streams the pose of its character, then the batch goes out: one
// message to each member. Items are poses that reach another member.
void BM_StreamBatch(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    Bench bench(players);
    std::vector<std::vector<uint8_t>> poses;
    for (auto& s : bench.sessions) {
        const int32_t view = s->actor * proto::kViewsPerActor + 1;
        bench.Feed(*s, proto::c2s::Spawn{view, "Perso", {0, 0, 0}, {1, 0, 0, 0}, false});
        poses.emplace_back();
        proto::Encode(proto::c2s::StreamStates{1.0, {{view, {1, 2, 3}, {1, 0, 0, 0}}}}, poses.back());
    }
    const uint64_t before = bench.out.deliveries;
    for (auto _ : state) {
        for (size_t i = 0; i < poses.size(); ++i) bench.Feed(*bench.sessions[i], poses[i]);
        bench.out.now += 1.0;
        bench.service.Tick(bench.out.now);
    }
    state.counters["messages/s"] =
        benchmark::Counter(static_cast<double>(bench.out.deliveries - before), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * players * (players - 1));
}
BENCHMARK(BM_StreamBatch)->Arg(4)->Arg(8);

} // namespace

BENCHMARK_MAIN();
