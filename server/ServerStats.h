#pragma once
// Counters of a running room server, readable from any thread while it runs.

#include <atomic>
#include <cstdint>

namespace sk::rooms {

struct ServerStats {
    std::atomic<uint64_t> connects{0};
    std::atomic<uint64_t> disconnects{0};
    std::atomic<uint64_t> messagesIn{0};     // accepted client messages
    std::atomic<uint64_t> messagesOut{0};    // messages handed to the transport, one per recipient
    std::atomic<uint64_t> malformed{0};      // dropped: did not decode
    std::atomic<uint64_t> oversized{0};      // dropped: larger than a client message may be
    std::atomic<uint64_t> refused{0};        // dropped: the sender had no right to it
    std::atomic<uint64_t> late{0};           // dropped: its object was already gone
    std::atomic<uint64_t> throttled{0};      // dropped: over the sender's per-second budget
    std::atomic<uint64_t> floodKicks{0};     // clients dropped for flooding
    std::atomic<uint64_t> connectsRefused{0};   // connect attempts dropped: too many from one address
    std::atomic<uint64_t> greetingKicks{0};  // clients dropped for never saying Hello
    std::atomic<uint64_t> bufferedBytes{0};  // bytes of buffered calls the rooms hold now
    std::atomic<uint64_t> datagramsIn{0};    // UDP datagrams, every message and acknowledgement inside
    std::atomic<uint64_t> datagramsOut{0};
    std::atomic<uint32_t> clients{0};
    std::atomic<uint32_t> rooms{0};

    static void Add(std::atomic<uint64_t>& c, uint64_t n = 1) { c.fetch_add(n, std::memory_order_relaxed); }
};

} // namespace sk::rooms
