#pragma once
// A client that speaks the protocol by hand over ENet, for what the real client never sends:
// malformed and oversized messages, forged requests, floods, and going silent.

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "server/protocol/ProtocolCodec.h"

namespace sk::net::test {

class RawClient {
public:
    // `from`: the loopback address to send from (any of 127.0.0.0/8), so that a test can stand
    // for a client of another address.
    explicit RawClient(uint16_t port, const char* from = nullptr) {
        enet_initialize();
        ENetAddress local{};
        if (from) enet_address_set_host_ip(&local, from);
        host_ = enet_host_create(from ? &local : nullptr, 1, proto::kChannelCount, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        peer_ = enet_host_connect(host_, &a, proto::kChannelCount, 0);
    }
    ~RawClient() {
        if (peer_ && connected_) enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }

    // Services the link for up to `seconds`, or until `until` holds on what arrived.
    template <class F>
    bool Service(double seconds, F until) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            ENetEvent ev;
            while (enet_host_service(host_, &ev, 1) > 0) {
                if (ev.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
                if (ev.type == ENET_EVENT_TYPE_DISCONNECT) connected_ = false, dropped_ = true;
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                    if (auto m = proto::DecodeServerMessage(ev.packet->data, ev.packet->dataLength))
                        received.push_back(std::move(*m));
                    enet_packet_destroy(ev.packet);
                }
            }
            if (until()) return true;
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    // Waits for the transport's handshake only; says no Hello.
    bool Link(double seconds = 3.0) { return Service(seconds, [&] { return connected_; }); }
    bool Connect(double seconds = 3.0) {
        if (!Link(seconds)) return false;
        Send(proto::c2s::Hello{proto::kProtocolVersion, "raw", ""});
        return WaitFor<proto::s2c::Welcome>().has_value();
    }
    void SendBytes(const std::vector<uint8_t>& bytes, bool reliable = true) {
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer_, reliable ? proto::kReliableChannel : proto::kStreamChannel, p);
        enet_host_flush(host_);
    }
    template <class T>
    void Send(const T& m, bool reliable = true) {
        std::vector<uint8_t> bytes;
        proto::Encode(m, bytes);
        SendBytes(bytes, reliable);
    }
    // Waits for a message of type T that arrived after the last one taken.
    template <class T>
    std::optional<T> WaitFor(double seconds = 3.0) {
        std::optional<T> hit;
        Service(seconds, [&] { return (hit = Take<T>()).has_value(); });
        return hit;
    }
    template <class T>
    std::optional<T> Take() {
        for (size_t i = seen_; i < received.size(); ++i)
            if (const T* m = std::get_if<T>(&received[i])) {
                seen_ = i + 1;
                return *m;
            }
        return std::nullopt;
    }
    bool Dropped() const { return dropped_; }
    bool Connected() const { return connected_; }

    std::vector<proto::ServerMessage> received;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false, dropped_ = false;
    size_t seen_ = 0;
};

} // namespace sk::net::test
