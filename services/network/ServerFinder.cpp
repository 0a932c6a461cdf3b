/*
 * Runs a search for servers over one non-blocking UDP socket. Start opens the socket and sends the
 * same numbered probe to each usable pair of host and port; Poll then reads waiting datagrams and
 * keeps those that carry the number back. The open socket is itself the sign that a search is on,
 * so Close ends it, while the servers found stay readable until the next Start.
 */
#include "services/network/ServerFinder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "server/protocol/DiscoveryWire.h"

namespace sk::net {

ServerFinder::~ServerFinder() { Close(); }

void ServerFinder::Close() {
    if (socket_ >= 0) close(socket_);
    // Back to -1, so that a second Close, or the destructor after one, cannot close a descriptor
    // number the system has since given to something else.
    socket_ = -1;
}

bool ServerFinder::Start(const std::vector<std::string>& hosts, const std::vector<int>& ports, std::string* error) {
    Close();
    found_.clear();
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const int on = 1;
    // Without this option the system refuses to send to a broadcast address.
    setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // A fresh number per search: a late answer to the one before is not taken for this one.
    nonce_ = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^ (nonce_ * 2654435761u);
    const std::vector<uint8_t> probe = proto::discovery::EncodeProbe(nonce_);
    int sent = 0;
    std::string why = "no address to ask";
    for (const std::string& host : hosts) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        // Only numeric IPv4 text passes; a name such as "localhost" is not looked up but skipped.
        if (inet_pton(AF_INET, host.c_str(), &to.sin_addr) != 1) {
            why = "not an IP address: " + host;
            continue;
        }
        for (int port : ports) {
            if (port <= 0 || port > 65535) continue;
            to.sin_port = htons(static_cast<uint16_t>(port));
            // A network without a route to the broadcast address refuses that one; the others go.
            if (sendto(socket_, probe.data(), probe.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
                static_cast<ssize_t>(probe.size()))
                ++sent;
            else
                why = std::strerror(errno);
        }
    }
    // One probe sent is enough to go on; with none, the caller gets the last failure noted.
    if (sent == 0) {
        if (error) *error = why;
        Close();
        return false;
    }
    return true;
}

bool ServerFinder::Poll() {
    bool added = false;
    // recvfrom cuts a longer datagram to the buffer, so the spare byte keeps an oversized one from
    // passing as exactly kMaxAnswerSize long.
    uint8_t buf[proto::discovery::kMaxAnswerSize + 1];
    // At most 64 datagrams a call, so a flood cannot hold up the frame.
    for (int i = 0; socket_ >= 0 && i < 64; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = recvfrom(socket_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) break;
        const auto answer = proto::discovery::DecodeAnswer(buf, static_cast<size_t>(n));
        if (!answer || answer->nonce != nonce_ || answer->gamePort == 0) continue;
        char ip[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
        FoundServer server{ip, answer->gamePort, answer->name, answer->version, answer->rooms, answer->players};
        // A server asked on two ports, or reached twice by the broadcast, gets one line.
        const bool known = std::any_of(found_.begin(), found_.end(), [&](const FoundServer& f) {
            return f.host == server.host && f.port == server.port;
        });
        if (known) continue;
        found_.push_back(std::move(server));
        added = true;
    }
    return added;
}

} // namespace sk::net
