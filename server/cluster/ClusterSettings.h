#pragma once
// What a room server needs to join a cluster. With no directory it serves alone.

#include <cstdint>
#include <string>

namespace sk::rooms {

struct ClusterSettings {
    std::string directory;       // "redis://HOST:PORT[/DB]"; empty: no cluster
    std::string publicAddress;   // "HOST:PORT" the clients of the other processes are sent to
    std::string key;             // shared by the cluster; read from a file, never logged
    double ticketSeconds = 5;    // how long a client has to present its ticket
    uint32_t ttlMs = 3000;       // the directory forgets a process that has not renewed this long
    double beatSeconds = 1;      // how often a process renews its entries and reads the others'
};

} // namespace sk::rooms
