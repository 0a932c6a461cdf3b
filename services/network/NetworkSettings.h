#pragma once
// Where the client finds the room service and how it behaves. The game fills this from its
// settings store and the `--server HOST:PORT` flag.

#include <cstdint>
#include <string>
#include <vector>

namespace sk::net {

inline constexpr int kDefaultRoomPort = 27960;

struct NetworkSettings {
    std::string host = "127.0.0.1";
    int port = kDefaultRoomPort;
    std::string userId;                // empty: the server makes one up
    // With a loopback address and no server there, start one inside this process.
    bool embedServerOnLoopback = true;
    uint32_t timeoutMs = 10000;        // connection attempt, and silence before the link counts as lost
    float streamRate = 15.0f;          // pose updates per second of the objects this client controls
    float interpolationDelay = 0.1f;   // seconds remote objects are shown in the past
    float countdownSeconds = 5.0f;     // the room countdown's length
    // Where "Find servers" asks: the local network's broadcast address and this machine, on the
    // usual discovery port and on the one beside the current server's port.
    std::vector<std::string> discoveryHosts{"255.255.255.255", "127.0.0.1"};
    int discoveryPort = kDefaultRoomPort + 1;
};

// Where the search for servers sends its probe.
struct DiscoveryTargets {
    std::vector<std::string> hosts;
    std::vector<int> ports;
};

// Reads "HOST:PORT" (or just "HOST", keeping `port`). False, with a reason, when malformed.
bool ParseServerAddress(const std::string& text, std::string& host, int& port, std::string* error = nullptr);

} // namespace sk::net
