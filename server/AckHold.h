#pragma once
// A client's acknowledgements held briefly and sent together. ENet acknowledges every reliable
// datagram it receives in a datagram of its own, so a client hearing a busy room answers each
// message with one more datagram for the server to read. Held here for a few milliseconds, the
// acknowledgements to one peer leave together, in the next datagram the client sends that peer
// anyway, or on their own once the hold is up. ENet's wire format is kept: a datagram may carry
// any number of commands, acknowledgements included, after its header. The server's round-trip
// estimate grows by the hold, so its resends wait that much longer.
//
// The server holds its own for no longer than a turn: ENet acknowledges what it reads before the
// events reach the rooms, and the replies to the same clients follow in the same turn.
//
// It takes over ENet's sends on the thread that makes it (as DatagramBatch does for the server,
// and through that batch when one is sending), for hosts without a checksum or compression.
//
//   AckHold hold(std::chrono::milliseconds(10));
//   ... enet_host_service / enet_host_flush ...;  hold.SendDue();   // every turn of the loop

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sk::rooms {

class AckHold {
public:
    static constexpr size_t kMaxDatagram = 1400;   // ENet's default MTU

    explicit AckHold(std::chrono::steady_clock::duration hold);
    ~AckHold();   // sends what it holds; the thread's sends go to ENet's own again
    AckHold(const AckHold&) = delete;
    AckHold& operator=(const AckHold&) = delete;

    // Sends the acknowledgements held for longer than the hold.
    void SendDue();
    // Sends every acknowledgement held, due or not.
    void SendAll();

    // ENet's send on this thread, with the datagram in one piece: the bytes taken, or -1 when
    // the sending failed.
    int Send(int socket, uint32_t host, uint16_t port, const uint8_t* data, size_t size);
    static AckHold* Current();

    size_t Held() const { return held_.size(); }

private:
    struct Key {
        int socket;
        uint32_t host;
        uint16_t port;
        uint16_t peer;   // the peer id and session the datagrams name
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept {
            return (static_cast<size_t>(k.host) << 32 ^ static_cast<size_t>(k.port) << 16 ^ k.peer) * 0x9E3779B97F4A7C15ull ^
                   static_cast<size_t>(k.socket);
        }
    };
    struct Pending {
        std::chrono::steady_clock::time_point since;
        uint16_t header = 0;           // the header of the first one held (no sent time)
        std::vector<uint8_t> acks;     // their commands, one after the other
    };

    int Out(const Key& k, const uint8_t* data, size_t size);
    void Release(const Key& k, Pending& p);

    std::chrono::steady_clock::duration hold_;
    std::unordered_map<Key, Pending, KeyHash> held_;
    std::vector<uint8_t> joined_;
    AckHold* previous_;
};

} // namespace sk::rooms
