#pragma once
// A load generator for the room server: R rooms of C bots, spread over a few client threads that
// speak the protocol directly over ENet. Two workloads: every bot sends a remote call to All at
// H Hz (the relay), or every bot streams the pose of its own object at H Hz (the race's
// characters). It reports what was delivered, the round trip of each bot's own calls, and how
// much CPU the server's thread used.

#include <cstdint>
#include <string>
#include <vector>

namespace sk::bench {

enum class Workload { Relay, Stream };
// When the bots of a room send within each period: spread over it (every bot at its own offset),
// or in bursts (the bots of one seat in every room at the same instant).
enum class Stagger { Uniform, Burst };

struct Endpoint {
    std::string host;
    int port = 0;
};

struct LoadSettings {
    Workload workload = Workload::Relay;
    int rooms = 4;
    int clientsPerRoom = 4;
    double hz = 20.0;
    double warmupSeconds = 1.0;
    double seconds = 3.0;
    int clientThreads = 4;
    Stagger stagger = Stagger::Uniform;
    // How long a bot holds its acknowledgements to send them together. A bot reads in a tight
    // loop, so without a hold it acknowledges every datagram alone; the game's client reads once a
    // frame and so sends a frame's acknowledgements together. 0: as ENet does on its own.
    double ackHoldMs = 10;
    std::string host = "127.0.0.1";   // with port 0: a server is started in this process
    int port = 0;
    // The processes of a cluster: bots enter through each in turn and follow where they are sent.
    std::vector<Endpoint> cluster;
};

struct LoadResult {
    bool ok = false;
    std::string error;
    double seconds = 0;            // the measured window
    double offeredPerSecond = 0;   // messages the bots sent
    double expectedPerSecond = 0;  // deliveries they should cause (relay: × C; stream: × (C - 1))
    double deliveredPerSecond = 0; // deliveries that arrived
    double rttP50Ms = 0, rttP99Ms = 0, rttMaxMs = 0;   // relay only: each bot's own call back to it
    // CPU seconds of the server (its thread here, or every process serving the ports on this
    // machine) per second; -1 when they cannot be found.
    double serverCpuPerSecond = -1;
    uint64_t serverMessagesIn = 0, serverMessagesOut = 0;
    double serverDatagramsOutPerSecond = 0;
};

// Runs one measurement: connects every bot, fills the rooms, warms up, measures, disconnects.
LoadResult RunLoad(const LoadSettings& settings);

} // namespace sk::bench
