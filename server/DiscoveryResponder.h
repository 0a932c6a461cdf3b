#pragma once
// Answers the games on the local network that look for a room server: a UDP socket of its own,
// beside the room service's, served by a thread of its own so the room loop never waits for it.
// Only a well-formed probe is answered (see DiscoveryWire.h); anything else is counted and
// dropped.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "server/ServerStats.h"

namespace sk::rooms {

struct DiscoveryInfo {
    std::string name;        // what the players see in their list
    std::string version;
    uint16_t gamePort = 0;   // the room service's port
};

class DiscoveryResponder {
public:
    // `stats` gives the room and player counts of each answer; it must outlive the responder.
    DiscoveryResponder(DiscoveryInfo info, const ServerStats& stats);
    ~DiscoveryResponder();
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

    // Binds the address and port (0 picks a free one); false, with the reason in `error`.
    bool Open(const std::string& bindAddress, uint16_t port, std::string* error = nullptr);
    // Answers on a thread of its own until Stop() or destruction.
    void Start();
    void Stop();
    uint16_t Port() const { return port_; }

    uint64_t Answered() const { return answered_.load(std::memory_order_relaxed); }
    uint64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    void Serve();
    void ReadWaiting();

    DiscoveryInfo info_;
    const ServerStats& stats_;
    int socket_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> answered_{0};
    std::atomic<uint64_t> dropped_{0};
};

} // namespace sk::rooms
