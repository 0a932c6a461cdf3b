/*
 * Loads a room server with simulated players and reports throughput, round trips and server CPU
 * time. RunLoad deals the bots out to client threads, each with one ENet host, and steers them
 * through a shared atomic phase: set-up until every bot is in its room, warm-up, measuring, drain,
 * done. A bot's state advances with the server's answers, and the thread's loop makes it ask for a
 * room and send on schedule. Per-thread counts and round trips are plain data, so they may be read
 * only after the threads are joined.
 */
#include "LoadGenerator.h"

#include <pthread.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <enet/enet.h>

#include "ServerProcessCpu.h"
#include "server/AckHold.h"
#include "server/RoomServerThread.h"
#include "server/protocol/ProtocolCodec.h"

namespace sk::bench {

namespace {

using Clock = std::chrono::steady_clock;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The order matters: Fail counts a lost bot only while the phase is below kDrain. Bots send during
// kWarmup and kMeasure, but deliveries and sends are counted in kMeasure alone.
enum Phase : int { kSetup, kWarmup, kMeasure, kDrain, kDone };

// Slots are reused modulo this size: call 5000 overwrites the time of call 904. An echo more than
// 4096 calls late would therefore be timed against a newer call and look too fast.
constexpr size_t kRing = 4096;   // send times kept per bot, by sequence number
constexpr int kBusyRetries = 40;   // "server busy" answers a bot takes while the rooms fill before it gives up

// Holds a reference to the settings, so they must outlive the client threads; RunLoad joins those
// before it returns. The vector of atomics is sized once here, since atomics cannot be moved by a
// later growth.
struct Shared {
    explicit Shared(const LoadSettings& s) : settings(s), roomReady(static_cast<size_t>(s.rooms)) {}
    const LoadSettings& settings;
    std::string roomPrefix;   // unique to this run, so that two generators can share a server
    std::atomic<int> phase{kSetup};
    std::atomic<int> inRoom{0}, failed{0};
    std::vector<std::atomic<bool>> roomReady;   // its creator is in, the others may join
    // Each thread adds its own totals once, at the end of Run, so these stay 0 during the
    // measurement.
    std::atomic<uint64_t> sent{0}, delivered{0};
};

// The usual path is Connecting, Greeting, Lobby, Joining, InRoom. A MoveTo sends the bot back to
// Connecting at another process, where its ticket replaces the room request. The ENet peer's data
// points at the Bot, so the vector holding it must not grow or move once Run has connected.
struct Bot {
    enum class State { Connecting, Greeting, Lobby, Joining, InRoom, Failed };
    ENetPeer* peer = nullptr;
    ENetAddress entry{};       // the process it enters through
    std::string ticket;        // sent elsewhere: presented once greeted there
    int room = 0, index = 0;   // index 0 creates the room
    double phase = 0;          // where in each period it sends, 0..1
    State state = State::Connecting;
    int32_t actor = 0;
    // 0 means no send is scheduled yet; Run then picks the first slot from the stagger.
    int64_t nextSendNs = 0;
    int64_t retryAtNs = 0;     // a busy lobby said "later": ask again from then
    int busyAnswers = 0;
    uint32_t seq = 0;
    std::vector<int64_t> sentAt;
};

class ClientThread {
public:
    ClientThread(Shared& shared, std::vector<Bot> bots) : shared_(shared), bots_(std::move(bots)) {}

    void Run();
    std::vector<float> rttUs;   // round trips of the bots' own calls, measured window only

private:
    void Handle(ENetEvent& ev);
    void Received(Bot& bot, const uint8_t* data, size_t size);
    void Fail(Bot& bot);
    void Move(Bot& bot, const proto::s2c::MoveTo& m);
    void SendDue(Bot& bot, int64_t now, int64_t period, bool measuring);
    // Encodes into the reused scratch buffer, which is free again at once because ENet copies the
    // bytes into its packet. A queued packet belongs to ENet; a refused one is still ours and has
    // to be destroyed here.
    template <class T>
    void Send(Bot& bot, const T& m, bool reliable = true) {
        proto::Encode(m, bytes_);
        ENetPacket* p = enet_packet_create(bytes_.data(), bytes_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(bot.peer, reliable ? proto::kReliableChannel : proto::kStreamChannel, p) != 0)
            enet_packet_destroy(p);
    }

    Shared& shared_;
    std::vector<Bot> bots_;
    ENetHost* host_ = nullptr;
    std::vector<uint8_t> bytes_;
    uint64_t sent_ = 0, delivered_ = 0;
};

// Each pass handles what has arrived, lets lobby bots ask for their rooms, sends what is due and
// flushes. The host and its peers are touched by this thread alone, as ENet hosts are not
// thread-safe.
void ClientThread::Run() {
    // No address makes it a client-only host, with exactly one peer slot for each bot.
    ENetHost* host = host_ = enet_host_create(nullptr, bots_.size(), proto::kChannelCount, 0, 0);
    if (!host) {
        // Counting all its bots as failed ends RunLoad's set-up wait at once instead of after its
        // full time limit.
        shared_.failed.fetch_add(static_cast<int>(bots_.size()));
        return;
    }
    // All the thread's bots share this one socket, so 8 MiB is requested in each direction to
    // absorb bursts; the system may grant less.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 8 << 20);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 8 << 20);
    for (Bot& b : bots_) {
        b.sentAt.assign(kRing, 0);
        b.peer = enet_host_connect(host, &b.entry, proto::kChannelCount, 0);
        if (!b.peer) {
            Fail(b);
            continue;
        }
        b.peer->data = &b;
        // 0 keeps ENet's default limit; with both bounds at 30 s, a link is given up once reliable
        // data has gone unacknowledged that long, not earlier under load.
        enet_peer_timeout(b.peer, 0, 30000, 30000);
    }
    // For 20 Hz this is 50,000,000 ns. RunLoad has already refused a rate of zero or less.
    const auto period = static_cast<int64_t>(1e9 / shared_.settings.hz);
    std::optional<rooms::AckHold> acks;
    if (shared_.settings.ackHoldMs > 0)
        acks.emplace(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(shared_.settings.ackHoldMs)));
    while (true) {
        // Read once a pass, so all bots in a pass act on the same phase. Relaxed order is enough
        // because no other data is published through it.
        const int phase = shared_.phase.load(std::memory_order_relaxed);
        if (phase == kDone) break;
        ENetEvent ev;
        while (enet_host_service(host, &ev, 0) > 0) Handle(ev);
        const int64_t now = NowNs();
        int64_t nextDue = now + 1'000'000;
        for (Bot& b : bots_) {
            // retryAtNs starts at 0, so a fresh bot asks immediately. One whose room is not open
            // yet stays in the lobby and is looked at again next pass, without using up a busy
            // retry.
            if (b.state == Bot::State::Lobby && now >= b.retryAtNs) {
                const std::string name = shared_.roomPrefix + std::to_string(b.room);
                if (b.index == 0) {
                    Send(b, proto::c2s::CreateRoom{name, static_cast<uint8_t>(shared_.settings.clientsPerRoom), true, true});
                    b.state = Bot::State::Joining;
                } else if (shared_.roomReady[static_cast<size_t>(b.room)].load(std::memory_order_acquire)) {
                    Send(b, proto::c2s::JoinRoom{name});
                    b.state = Bot::State::Joining;
                }
            }
            if (b.state != Bot::State::InRoom || (phase != kWarmup && phase != kMeasure)) continue;
            // Spreads the first sends over one period. In Burst, actor 1 gets 7919 % 1000 = 919,
            // so 0.919 of a period, and actor 2 gets 0.838, whatever their room.
            if (b.nextSendNs == 0) {
                // Burst: the seat decides, so the bots of one seat in every room send together.
                const double offset = shared_.settings.stagger == Stagger::Burst ? (b.actor * 7919 % 1000) / 1000.0 : b.phase;
                b.nextSendNs = now + static_cast<int64_t>(offset * static_cast<double>(period));
            }
            SendDue(b, now, period, phase == kMeasure);
            nextDue = std::min(nextDue, b.nextSendNs);
        }
        enet_host_flush(host);
        if (acks) acks->SendDue();
        // Sleep in the socket until traffic arrives or the next send is due.
        const int64_t waitMs = (nextDue - NowNs()) / 1'000'000;
        if (waitMs > 0 && enet_host_service(host, &ev, static_cast<enet_uint32>(std::min<int64_t>(waitMs, 1))) > 0)
            Handle(ev);
    }
    acks.reset();
    for (Bot& b : bots_)
        if (b.peer && b.state != Bot::State::Failed) enet_peer_disconnect_now(b.peer, proto::kDisconnectBye);
    enet_host_flush(host);
    enet_host_destroy(host);
    shared_.sent.fetch_add(sent_);
    shared_.delivered.fetch_add(delivered_);
}

// Sends at most one message per call and moves the due time by whole periods, so small delays do
// not lower the average rate.
void ClientThread::SendDue(Bot& b, int64_t now, int64_t period, bool measuring) {
    if (now < b.nextSendNs) return;
    // One message per due slot; a thread that fell behind skips ahead instead of bursting.
    b.nextSendNs += period;
    // With a 50 ms period, a slot due at 100 and handled at 260 moves to 150, still 110 behind, so
    // the next becomes 310 and the missed slots are dropped. Handled at 180, it stays at 150 and
    // is caught up on the next pass.
    if (now - b.nextSendNs > period) b.nextSendNs = now + period;
    if (shared_.settings.workload == Workload::Relay) {
        const uint32_t seq = ++b.seq;
        // The time is the one taken before the pass went over its bots, so a round trip includes
        // the wait for this bot's turn.
        b.sentAt[seq % kRing] = now;
        Send(b, proto::c2s::RemoteCall{0, proto::CallTarget::All, "Tick", {static_cast<int32_t>(seq)}});
    } else {
        // Moves 0.05 further on each send, so successive poses differ.
        const float x = static_cast<float>(b.seq++) * 0.05f;
        Send(b, proto::c2s::StreamStates{static_cast<double>(now) * 1e-9, {{b.actor * proto::kViewsPerActor + 1, {x, 0, 0}, {1, 0, 0, 0}}}},
             false);
    }
    if (measuring) ++sent_;
}

void ClientThread::Handle(ENetEvent& ev) {
    Bot* bot = ev.peer ? static_cast<Bot*>(ev.peer->data) : nullptr;
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
        if (bot) {
            bot->state = Bot::State::Greeting;
            // As the game's client does.
            enet_peer_throttle_configure(bot->peer, proto::kThrottleInterval, proto::kThrottleAcceleration,
                                         proto::kThrottleDeceleration);
            Send(*bot, proto::c2s::Hello{proto::kProtocolVersion, "bot", ""});
        }
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        if (bot) Received(*bot, ev.packet->data, ev.packet->dataLength);
        // A received packet belongs to the caller, so Received must not keep pointers into its
        // data.
        enet_packet_destroy(ev.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        if (bot) {
            // ENet has already reset this peer, so the pointer is dropped and Run's closing loop
            // skips it. Timeouts arrive here as well as disconnects by the server.
            bot->peer = nullptr;
            Fail(*bot);
        }
        break;
    case ENET_EVENT_TYPE_NONE: break;
    }
}

// Looks at the type byte first so that the bulk traffic costs as little decoding as possible; the
// rarer lobby and room messages are decoded in full. Empty or undecodable messages are ignored.
void ClientThread::Received(Bot& b, const uint8_t* data, size_t size) {
    if (size == 0) return;
    const bool measuring = shared_.phase.load(std::memory_order_relaxed) == kMeasure;
    const uint8_t type = data[0];
    if (type == proto::TypeByte<proto::s2c::RpcEvent>()) {
        if (measuring) ++delivered_;
        // The sender's actor number sits in the four bytes after the type, so other members' calls
        // are counted without a decode. memcpy is needed because that position is unaligned.
        int32_t sender = 0;
        if (size >= 5) std::memcpy(&sender, data + 1, 4);
        if (sender != b.actor || !measuring) return;   // only a bot's own calls time a round trip
        auto m = proto::DecodeServerMessage(data, size);
        if (!m) return;
        const auto& call = std::get<proto::s2c::RpcEvent>(*m);
        if (call.args.empty() || !std::holds_alternative<int32_t>(call.args[0])) return;
        const auto seq = static_cast<uint32_t>(std::get<int32_t>(call.args[0]));
        // The arrival decides what is measured: a call sent late in the warm-up counts if its echo
        // comes back during measuring. 0 marks a slot never used.
        const int64_t at = b.sentAt[seq % kRing];
        if (at > 0) rttUs.push_back(static_cast<float>(NowNs() - at) / 1000.0f);
        return;
    }
    if (type == proto::TypeByte<proto::s2c::StreamEvent>()) {
        // One batch carries the poses of every member: count those of the others.
        if (!measuring) return;
        auto m = proto::DecodeServerMessage(data, size);
        if (!m) return;
        for (const auto& e : std::get<proto::s2c::StreamEvent>(*m).entries)
            if (e.sender != b.actor) delivered_ += e.states.size();
        return;
    }
    auto m = proto::DecodeServerMessage(data, size);
    if (!m) return;
    if (std::holds_alternative<proto::s2c::Welcome>(*m)) {
        b.state = Bot::State::Lobby;
        if (!b.ticket.empty()) {
            Send(b, proto::c2s::EnterWithTicket{std::move(b.ticket)});
            // A moved-from string has unspecified contents; clearing it makes sure a later Welcome
            // does not present the ticket again.
            b.ticket.clear();
            b.state = Bot::State::Joining;
        }
    } else if (auto* move = std::get_if<proto::s2c::MoveTo>(&*m)) {
        Move(b, *move);
    } else if (auto* joined = std::get_if<proto::s2c::JoinedRoom>(&*m)) {
        b.actor = joined->yourActor;
        b.state = Bot::State::InRoom;
        shared_.inRoom.fetch_add(1);
        // Pairs with the acquire load in Run: the other bots of the room may run on different
        // threads and must not ask to join before it exists.
        if (b.index == 0) shared_.roomReady[static_cast<size_t>(b.room)].store(true, std::memory_order_release);
        if (shared_.settings.workload == Workload::Stream)
            Send(b, proto::c2s::Spawn{b.actor * proto::kViewsPerActor + 1, "Perso", {0, 0, 0}, {1, 0, 0, 0}, false});
    } else if (auto* failed = std::get_if<proto::s2c::OpFailed>(&*m)) {
        // A process sheds lobby calls it cannot queue for the directory; a player would try again
        // shortly, and so does a bot while the rooms fill, with some spread so the retries do not
        // come back as one wave.
        if (failed->reason == proto::Reason::ServerBusy && b.state == Bot::State::Joining && ++b.busyAnswers <= kBusyRetries) {
            b.state = Bot::State::Lobby;
            // Waits 50 to 249 ms. Room 2, index 1, first busy answer: 74 + 11 + 53 = 138, so 188
            // ms.
            b.retryAtNs = NowNs() + (50 + (b.room * 37 + b.index * 11 + b.busyAnswers * 53) % 200) * 1'000'000LL;
            return;
        }
        Fail(b);
    }
}

// Follows the server's redirect to another process. The port is what follows the last colon of the
// address; without a colon or a resolvable host the bot fails.
void ClientThread::Move(Bot& b, const proto::s2c::MoveTo& m) {
    const size_t colon = m.address.rfind(':');
    ENetAddress to{};
    if (colon == std::string::npos || enet_address_set_host(&to, m.address.substr(0, colon).c_str()) != 0) return Fail(b);
    to.port = static_cast<enet_uint16>(std::atoi(m.address.c_str() + colon + 1));
    // Disconnecting this way raises no event, so the move is not taken for a failure, and it frees
    // the peer slot at once. The host has no spare slot for the new connection otherwise.
    enet_peer_disconnect_now(b.peer, proto::kDisconnectBye);
    b.peer = enet_host_connect(host_, &to, proto::kChannelCount, 0);
    if (!b.peer) return Fail(b);
    b.peer->data = &b;
    // Set again because resetting a peer restores ENet's default timeouts.
    enet_peer_timeout(b.peer, 0, 30000, 30000);
    b.ticket = m.ticket;
    b.state = Bot::State::Connecting;
}

// Counts a bot once at most. During set-up one failure aborts the run; during warm-up or measuring
// it makes the result not ok.
void ClientThread::Fail(Bot& b) {
    if (b.state == Bot::State::Failed) return;
    b.state = Bot::State::Failed;
    if (shared_.phase.load() < kDrain) shared_.failed.fetch_add(1);
}

// Reads another thread's CPU clock, so that thread must not have been joined yet. Returns -1 when
// the clock is not available.
double ThreadCpuSeconds(std::thread& t) {
    clockid_t id;
    if (pthread_getcpuclockid(t.native_handle(), &id) != 0) return -1;
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Takes the value at the rank rounded down: for 200 values and q = 0.99, 0.99 * 199 = 197.01 gives
// index 197. It reorders the vector instead of sorting it fully, and an empty one gives 0.
double Percentile(std::vector<float>& v, double q) {
    if (v.empty()) return 0;
    const auto k = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// Polls every 5 ms and tests the condition before the clock, so a condition that already holds
// succeeds even with no time left.
bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

// Sets up the server and bots, runs the phases, then works out the rates. Returns with r.error set
// when the input, server start, host lookup or set-up fails; r.ok is assigned only at the end of a
// full run.
LoadResult RunLoad(const LoadSettings& s) {
    static const int init = enet_initialize();
    (void)init;
    LoadResult r;
    const int total = s.rooms * s.clientsPerRoom;
    if (total <= 0 || s.hz <= 0 || s.clientThreads <= 0) {
        r.error = "nothing to run";
        return r;
    }

    std::unique_ptr<rooms::RoomServerThread> server;
    int port = s.port;
    // Runs a server inside this process only when neither a port nor a cluster is given.
    if (port == 0 && s.cluster.empty()) {
        rooms::RoomServerSettings ss;
        ss.bindAddress = s.host;
        ss.port = 0;
        ss.maxClients = static_cast<size_t>(total) + 16;
        ss.maxPeersPerAddress = ss.maxClients;   // every bot comes from this machine
        ss.maxHalfOpenPerAddress = ss.maxClients;
        ss.peerTimeoutMs = 30000;
        ss.floodBudget = 1'000'000;   // the bench measures throughput, not the throttle
        ss.floodDisconnect = 2'000'000;
        ss.maxPlayersPerRoom = static_cast<uint8_t>(std::min(255, std::max(s.clientsPerRoom, 1)));
        server = std::make_unique<rooms::RoomServerThread>(ss);
        if (!server->Start(&r.error)) return r;
        // Port 0 lets the system choose, so the real port is known only after Start.
        port = server->Port();
    }
    std::vector<Endpoint> entries = s.cluster;
    if (entries.empty()) entries.push_back({s.host, port});
    std::vector<ENetAddress> addresses;
    std::vector<int> ports;
    for (const Endpoint& e : entries) {
        ENetAddress a{};
        if (enet_address_set_host(&a, e.host.c_str()) != 0) {
            r.error = "unknown host " + e.host;
            return r;
        }
        a.port = static_cast<enet_uint16>(e.port);
        addresses.push_back(a);
        ports.push_back(e.port);
    }
    std::unique_ptr<ServerProcessCpu> remoteCpu;
    if (!server) remoteCpu = std::make_unique<ServerProcessCpu>(ports);

    Shared shared(s);
    shared.roomPrefix = "load-" + std::to_string(getpid()) + "-" + std::to_string(NowNs() % 100000) + "-";
    // Never more threads than bots, so no thread is left with an empty host.
    const int threads = std::min(s.clientThreads, total);
    std::vector<std::vector<Bot>> split(static_cast<size_t>(threads));
    for (int k = 0; k < total; ++k) {
        Bot b;
        // With 4 clients a room and 2 threads, bot 5 is index 1 of room 1 on thread 1. Taking
        // entry points in turn can bring members of one room in through different processes.
        b.room = k / s.clientsPerRoom;
        b.index = k % s.clientsPerRoom;
        b.entry = addresses[static_cast<size_t>(k) % addresses.size()];
        // The golden ratio's fractions fill the period evenly however many bots there are.
        b.phase = std::fmod(static_cast<double>(k) * 0.6180339887498949, 1.0);
        split[static_cast<size_t>(k % threads)].push_back(std::move(b));
    }
    std::vector<std::unique_ptr<ClientThread>> clients;
    std::vector<std::thread> running;
    for (auto& bots : split) {
        clients.push_back(std::make_unique<ClientThread>(shared, std::move(bots)));
        // The raw pointer stays valid while the vector grows, because each ClientThread has its
        // own allocation.
        ClientThread* c = clients.back().get();
        running.emplace_back([c] { c->Run(); });
    }
    // Needed on every way out from here on: destroying a thread that is still joinable ends the
    // program.
    auto finish = [&] {
        shared.phase.store(kDone);
        for (std::thread& t : running) t.join();
    };

    if (!WaitFor([&] { return shared.inRoom.load() == total || shared.failed.load() > 0; }, 60.0) ||
        shared.failed.load() > 0) {
        r.error = "set-up: " + std::to_string(shared.inRoom.load()) + " of " + std::to_string(total) +
                  " bots in their rooms, " + std::to_string(shared.failed.load()) + " failed";
        finish();
        return r;
    }
    shared.phase.store(kWarmup);
    std::this_thread::sleep_for(std::chrono::duration<double>(s.warmupSeconds));

    // For the in-process server, only its own thread is read, which keeps the bots' CPU time out.
    // -1 means the time could not be measured.
    auto cpuNow = [&] {
        if (server) return ThreadCpuSeconds(server->Thread());
        return remoteCpu && remoteCpu->Found() ? remoteCpu->Seconds() : -1.0;
    };
    const double cpu0 = cpuNow();
    const uint64_t in0 = server ? server->Server().Stats().messagesIn.load() : 0;
    const uint64_t out0 = server ? server->Server().Stats().messagesOut.load() : 0;
    const uint64_t dg0 = server ? server->Server().Stats().datagramsOut.load() : 0;
    const auto t0 = Clock::now();
    shared.phase.store(kMeasure);
    std::this_thread::sleep_for(std::chrono::duration<double>(s.seconds));
    shared.phase.store(kDrain);
    const auto t1 = Clock::now();
    const double cpu1 = cpuNow();
    const uint64_t in1 = server ? server->Server().Stats().messagesIn.load() : 0;
    const uint64_t out1 = server ? server->Server().Stats().messagesOut.load() : 0;
    const uint64_t dg1 = server ? server->Server().Stats().datagramsOut.load() : 0;
    // Taken after the drain began, when Fail no longer counts, so the bots' shutdown cannot spoil
    // the result.
    const int failedDuring = shared.failed.load();
    finish();

    r.seconds = std::chrono::duration<double>(t1 - t0).count();
    r.offeredPerSecond = static_cast<double>(shared.sent.load()) / r.seconds;
    // A relayed call also comes back to its caller, while a bot's own poses are not counted. Eight
    // clients at 20 Hz offer 160 messages a second: 1280 deliveries expected for Relay, 1120 for
    // streams.
    const int fanOut = s.workload == Workload::Relay ? s.clientsPerRoom : s.clientsPerRoom - 1;
    r.expectedPerSecond = r.offeredPerSecond * fanOut;
    r.deliveredPerSecond = static_cast<double>(shared.delivered.load()) / r.seconds;
    std::vector<float> rtts;
    // Percentiles need all samples together; those of single threads could not be combined
    // afterwards.
    for (auto& c : clients) rtts.insert(rtts.end(), c->rttUs.begin(), c->rttUs.end());
    r.rttP50Ms = Percentile(rtts, 0.50) / 1000.0;
    r.rttP99Ms = Percentile(rtts, 0.99) / 1000.0;
    r.rttMaxMs = rtts.empty() ? 0 : *std::max_element(rtts.begin(), rtts.end()) / 1000.0;
    // CPU seconds per wall second: 0.4 is 40% of one core.
    if (cpu0 >= 0) r.serverCpuPerSecond = (cpu1 - cpu0) / r.seconds;
    r.serverMessagesIn = in1 - in0;
    r.serverMessagesOut = out1 - out0;
    r.serverDatagramsOutPerSecond = static_cast<double>(dg1 - dg0) / r.seconds;
    r.ok = failedDuring == 0;
    if (!r.ok) r.error = std::to_string(failedDuring) + " bots lost their link while measuring";
    return r;
}

} // namespace sk::bench
