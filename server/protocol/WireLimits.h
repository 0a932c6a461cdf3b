#pragma once
// Bounds of the room protocol. A client message that breaks one of them is malformed and dropped;
// the server's own messages are read with wider bounds, since a room snapshot can be large.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sk::proto {

inline constexpr uint16_t kProtocolVersion = 3;

// ENet channels: everything that must arrive goes reliable and ordered; positions and clock
// probes go unreliable and sequenced, where a late packet is worth less than none.
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kStreamChannel = 1;
inline constexpr uint8_t kChannelCount = 2;

// ENet drops unreliable packets when a link's round trip wobbles, which on a busy server or a
// jittery line throws away half of the poses and makes remote characters stutter. Poses are
// few and small and their rate is ours to set, so both ends keep every one: the throttle is
// told never to slow down (deceleration 0).
inline constexpr uint32_t kThrottleInterval = 5000, kThrottleAcceleration = 2, kThrottleDeceleration = 0;

// What ENet's disconnect data says about why a link ended.
inline constexpr uint32_t kDisconnectBye = 1;    // the client said goodbye
inline constexpr uint32_t kDisconnectKick = 2;   // the server dropped the client

struct WireBounds {
    size_t maxPacket;       // bytes in one message
    size_t maxName;         // room, template, method and property key names
    size_t maxText;         // string arguments of remote calls
    size_t maxNickname;     // nicknames and user ids as sent (cleaned and cut by the server)
    size_t maxProps;        // properties in one message
    size_t maxArgs;         // arguments of one remote call
    size_t maxStates;       // object states in one stream message
    size_t maxList;         // rooms or players in one server message
};

// Scene and template names travel between players and every member loads what they name, so
// they are plain names (ASCII letters, digits, space, '_' and '-'): never a path, never a
// control character.
inline bool IsPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// What a client may send.
inline constexpr WireBounds kClientBounds{4096, 64, 256, 128, 32, 16, 64, 0};
// What a client accepts from the server.
inline constexpr WireBounds kServerBounds{1u << 20, 64, 256, 64, 4096, 16, 4096, 4096};

} // namespace sk::proto
