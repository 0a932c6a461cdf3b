#include "server/RoomServer.h"

#include "server/AckHold.h"
#include "server/DatagramBatch.h"
#include "server/PeerWindow.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <enet/enet.h>

namespace sk::rooms {

namespace {

constexpr int kSocketBuffer = 8 << 20;

std::string AddressText(const ENetAddress& a) {
    char host[64] = {};
    enet_address_get_host_ip(&a, host, sizeof host);
    return std::string(host) + ":" + std::to_string(a.port);
}

} // namespace

RoomServer::RoomServer(RoomServerSettings settings)
    : settings_(std::move(settings)), ctx_{*this, settings_, stats_}, service_(ctx_),
      guard_(settings_, stats_), start_(std::chrono::steady_clock::now()) {
    static const int init = enet_initialize();
    (void)init;
}

RoomServer::~RoomServer() { Close(); }

bool RoomServer::Open(std::string* error) {
    if (host_) return true;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, settings_.bindAddress.c_str()) != 0) {
        if (error) *error = "not an IP address: " + settings_.bindAddress;
        return false;
    }
    address.port = settings_.port;
    const size_t peers = std::clamp<size_t>(settings_.maxClients, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    host_ = enet_host_create(&address, peers, proto::kChannelCount, 0, 0);
    if (!host_) {
        if (error) *error = "cannot bind " + settings_.bindAddress + ":" + std::to_string(settings_.port);
        return false;
    }
    // Bursts of small datagrams from hundreds of clients overflow ENet's default socket buffers,
    // and every datagram the kernel drops comes back as a resend. The system caps the size.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBuffer);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBuffer);
    // A client message is small; anything larger is refused by ENet before it is reassembled.
    host_->maximumPacketSize = proto::kClientBounds.maxPacket * 4;
    guard_.Install(host_);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    if (!settings_.cluster.directory.empty()) {
        cluster_ = std::make_unique<ClusterNode>(settings_.cluster);
        if (!cluster_->Open(error)) {
            cluster_.reset();
            enet_host_destroy(host_);
            host_ = nullptr;
            return false;
        }
        service_.SetCluster(cluster_.get());
    }
    return true;
}

bool RoomServer::Run() {
    std::string error;
    if (!Open(&error)) {
        Log(error);
        return false;
    }
    Log("serving on " + settings_.bindAddress + ":" + std::to_string(port_) +
        (cluster_ ? " as " + settings_.cluster.publicAddress + " in the cluster at " + settings_.cluster.directory : ""));
    guard_.ServeOnThisThread();
    constexpr uint32_t kServiceBatch = 256;  // datagrams ENet reads in one service call at most
    constexpr int kBatchesPerTurn = 8;
    const auto tick = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(settings_.sendTick));
    auto nextTick = std::chrono::steady_clock::now();
    DatagramBatch datagrams(host_->socket);
    PeerWindow window(host_);
    // ENet acknowledges what it reads before the events reach us, in datagrams of their own; held
    // to the turn's end, they leave with the replies to the same clients.
    std::optional<AckHold> acks(std::in_place, std::chrono::steady_clock::duration::zero());
    bool busy = false;
    while (!stop_.load(std::memory_order_relaxed)) {
        if (busy && tick.count() > 0) {
            // Under load, a tick's traffic gathers in the socket and is served in one turn: what
            // goes to one peer in that time leaves in one datagram, its acknowledgements with
            // it, and ENet walks its peers once a tick instead of once a message.
            std::this_thread::sleep_until(nextTick);
        }
        nextTick = std::chrono::steady_clock::now() + tick;
        {
            // A turn: read what is waiting, handle the events without touching the socket, and
            // flush the replies. Nothing in it waits, so every datagram it makes leaves in one
            // system call at its end. The send calls and ENet's walks over its peers, not the
            // room logic, are what cost.
            DatagramBatch::Sending turn(datagrams);
            ENetEvent ev;
            int got = enet_host_service(host_, &ev, 0);
            window.Fit();
            for (int batch = 1;; ++batch) {
                while (got > 0) {
                    HandleEvent(ev);
                    got = enet_host_check_events(host_, &ev);
                }
                // A full batch read means more datagrams are waiting: read some more in this
                // turn, but not so many that a flood could starve the lobby's updates.
                busy = host_->totalReceivedPackets > 0;
                if (host_->totalReceivedPackets < kServiceBatch || got < 0 || batch == kBatchesPerTurn) break;
                CountDatagrams(datagrams);
                got = enet_host_service(host_, &ev, 0);
                window.Fit();
            }
            guard_.AfterService();
            const double now = Now();
            DropSilentGreeters(now);
            service_.Tick(now);
            enet_host_flush(host_);
            acks->SendAll();
            CountDatagrams(datagrams);
            WatchLoad();
        }
        // Idle: wait for traffic (or the transport's next timer) in the socket.
        if (!busy) {
            enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
            enet_socket_wait(host_->socket, &wait, 5);
        }
    }
    // Out of the directory first, so no one is sent here while the rooms close.
    if (cluster_) cluster_->Withdraw(service_.Rooms());
    window.Restore();
    acks.reset();
    Drain();
    Close();
    return true;
}

void RoomServer::Drain() {
    if (!host_ || sessions_.empty()) return;
    // Every client is dropped as on a kick, so its rooms close the way they do when anyone leaves
    // and the client hears "dropped by the server" at once instead of waiting out a timeout. The
    // goodbyes get a short while to be acknowledged; newcomers are turned away meanwhile.
    Log("stopping: closing " + std::to_string(service_.RoomCount()) + " rooms of " + std::to_string(sessions_.size()) +
        " clients");
    for (auto& s : sessions_) Kick(*s);
    enet_host_flush(host_);
    const auto end = std::chrono::steady_clock::now() + kDrainTime;
    while (!sessions_.empty() && std::chrono::steady_clock::now() < end) {
        ENetEvent ev;
        for (int got = enet_host_service(host_, &ev, 10); got > 0; got = enet_host_check_events(host_, &ev)) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT && !ev.peer->data) {
                enet_peer_disconnect_now(ev.peer, proto::kDisconnectKick);
                continue;
            }
            HandleEvent(ev);
        }
    }
}

void RoomServer::WatchLoad() {
    // The loop's own CPU over the last second: near a whole core, every room it serves starts to
    // wait on the others, and one more room would make it worse for all.
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const double cpuNow = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
    const double now = Now();
    if (loadSince_ < 0) loadSince_ = now, loadCpu_ = cpuNow;
    if (now - loadSince_ < 1.0) return;
    service_.SetOverloaded((cpuNow - loadCpu_) / (now - loadSince_) > settings_.overloadCpu);
    loadSince_ = now;
    loadCpu_ = cpuNow;
}

void RoomServer::CountDatagrams(const DatagramBatch& batch) {
    // ENet's own counters are 32 bits: fold them into ours and start them again.
    ServerStats::Add(stats_.datagramsIn, host_->totalReceivedPackets);
    ServerStats::Add(stats_.datagramsOut, batch.Sent() - batchSent_);
    batchSent_ = batch.Sent();
    host_->totalReceivedPackets = host_->totalSentPackets = 0;
}

void RoomServer::DropSilentGreeters(double now) {
    constexpr double kSweepInterval = 0.25;
    if (now - lastGreetingSweep_ < kSweepInterval) return;
    lastGreetingSweep_ = now;
    std::vector<ClientSession*> silent;
    for (auto& s : sessions_)
        if (!s->greeted && !s->kicked && now - s->connectedAt >= settings_.greetingTimeout) silent.push_back(s.get());
    for (ClientSession* s : silent) {
        // At once, not after a goodbye the silent side may never acknowledge: the slot is free
        // from here on. It is in no room and no lobby yet, so nobody else is told.
        ServerStats::Add(stats_.greetingKicks);
        Log("#" + std::to_string(s->id) + " never said hello; dropping it");
        ENetPeer* peer = s->peer;
        Forget(*s, "dropped");
        enet_peer_disconnect_now(peer, proto::kDisconnectKick);
    }
}

void RoomServer::Forget(ClientSession& s, const char* why) {
    service_.Disconnected(s);
    Log("disconnect #" + std::to_string(s.id) + " (" + why + ")");
    s.peer->data = nullptr;
    ClientSession* gone = &s;
    std::erase_if(sessions_, [gone](const auto& p) { return p.get() == gone; });
    ServerStats::Add(stats_.disconnects);
    stats_.clients.store(static_cast<uint32_t>(sessions_.size()), std::memory_order_relaxed);
}

void RoomServer::Close() {
    if (!host_) return;
    for (auto& s : sessions_)
        if (s->peer) enet_peer_disconnect_now(s->peer, proto::kDisconnectKick);
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
    sessions_.clear();
}

void RoomServer::HandleEvent(ENetEvent& ev) {
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        auto s = std::make_unique<ClientSession>();
        s->id = nextSessionId_++;
        s->peer = ev.peer;
        s->address = AddressText(ev.peer->address);
        s->connectedAt = Now();
        ev.peer->data = s.get();
        const uint32_t timeout = settings_.peerTimeoutMs;
        enet_peer_timeout(ev.peer, 0, timeout, timeout);
        enet_peer_throttle_configure(ev.peer, proto::kThrottleInterval, proto::kThrottleAcceleration,
                                     proto::kThrottleDeceleration);
        enet_peer_ping_interval(ev.peer, std::clamp<uint32_t>(timeout / 4, 10, ENET_PEER_PING_INTERVAL));
        Log("connect #" + std::to_string(s->id) + " " + s->address);
        sessions_.push_back(std::move(s));
        ServerStats::Add(stats_.connects);
        stats_.clients.store(static_cast<uint32_t>(sessions_.size()), std::memory_order_relaxed);
        break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
        if (auto* s = static_cast<ClientSession*>(ev.peer->data)) Receive(*s, ev.packet->data, ev.packet->dataLength);
        enet_packet_destroy(ev.packet);
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        auto* s = static_cast<ClientSession*>(ev.peer->data);
        if (!s) break;
        Forget(*s, ev.data == proto::kDisconnectBye ? "left" : s->kicked ? "dropped" : "lost");
        break;
    }
    case ENET_EVENT_TYPE_NONE: break;
    }
}

void RoomServer::Receive(ClientSession& s, const uint8_t* data, size_t size) {
    if (s.kicked) return;
    switch (s.flood.Count(Now(), settings_.floodBudget, settings_.floodDisconnect)) {
    case FloodGuard::Verdict::Accept: break;
    case FloodGuard::Verdict::Drop: ServerStats::Add(stats_.throttled); return;
    case FloodGuard::Verdict::Disconnect:
        ServerStats::Add(stats_.floodKicks);
        Log("#" + std::to_string(s.id) + " flooded; dropping it");
        Kick(s);
        return;
    }
    if (size > proto::kClientBounds.maxPacket) {
        ServerStats::Add(stats_.oversized);
        return;
    }
    std::optional<proto::ClientMessage> message = proto::DecodeClientMessage(data, size);
    if (!message) {
        ServerStats::Add(stats_.malformed);
        return;
    }
    ServerStats::Add(stats_.messagesIn);
    service_.Dispatch(s, *message);
}

void RoomServer::SendBytes(ClientSession& to, const std::vector<uint8_t>& bytes, uint8_t channel) {
    if (!to.peer || to.kicked) return;
    const uint32_t flags = channel == proto::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (enet_peer_send(to.peer, channel, packet) != 0) enet_packet_destroy(packet);
    else ServerStats::Add(stats_.messagesOut);
}

void RoomServer::RoomBytes(const Room& room, const std::vector<uint8_t>& bytes, uint8_t channel,
                           const ClientSession* except) {
    // One packet for all: ENet counts its references and frees it once every peer has sent it.
    const uint32_t flags = channel == proto::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    uint64_t sent = 0;
    for (ClientSession* m : room.members) {
        if (m == except || !m->peer || m->kicked) continue;
        if (enet_peer_send(m->peer, channel, packet) == 0) ++sent;
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
    ServerStats::Add(stats_.messagesOut, sent);
}

void RoomServer::Log(const std::string& line) {
    if (settings_.log) settings_.log(line);
}

double RoomServer::Now() const {
    return settings_.clockOrigin + std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RoomServer::Kick(ClientSession& s) {
    if (s.kicked || !s.peer) return;
    s.kicked = true;
    // Later, not now: what is already queued (the reason it is dropped) still reaches it.
    enet_peer_disconnect_later(s.peer, proto::kDisconnectKick);
}

} // namespace sk::rooms
