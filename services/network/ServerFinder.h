#pragma once
// Looks for room servers on the local network: sends the discovery probe to a few addresses
// (the broadcast address, loopback) and collects who answered. Never blocks: Poll() reads what has
// arrived, once per frame while the search is open.

#include <cstdint>
#include <string>
#include <vector>

namespace sk::net {

// A room server that answered, as the list shows it.
struct FoundServer {
    std::string host;     // where the answer came from
    int port = 0;         // its room service's port, from the answer
    std::string name;
    std::string version;
    int rooms = 0;
    int players = 0;

    std::string Address() const { return host + ":" + std::to_string(port); }
};

class ServerFinder {
public:
    ServerFinder() = default;
    ~ServerFinder();
    ServerFinder(const ServerFinder&) = delete;
    ServerFinder& operator=(const ServerFinder&) = delete;

    // Forgets the last search and sends one probe to each host on each port. False, with the
    // reason in `error`, when no probe could be sent at all.
    bool Start(const std::vector<std::string>& hosts, const std::vector<int>& ports, std::string* error = nullptr);
    // Reads the answers that have arrived; true when a new server was added.
    bool Poll();
    // Ends the search: later answers are not read.
    void Close();
    bool Searching() const { return socket_ >= 0; }
    // In the order they answered, one entry per address.
    const std::vector<FoundServer>& Found() const { return found_; }

private:
    int socket_ = -1;
    uint32_t nonce_ = 0;
    std::vector<FoundServer> found_;
};

} // namespace sk::net
