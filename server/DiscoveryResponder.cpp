/*
 * Answers discovery probes over UDP with the server's name, version, game port and current room
 * and player counts. Open binds a non-blocking socket, Start runs Serve on a thread, and Serve
 * polls and lets ReadWaiting drain what has arrived. The counts come from the shared stats as
 * relaxed atomic reads, so an answer is a momentary picture. Open must succeed before Start has
 * any effect.
 */
#include "server/DiscoveryResponder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "server/protocol/DiscoveryWire.h"

namespace sk::rooms {
namespace {

// Clamps rather than wraps: 70000 is sent as 65535, where a plain cast would give 4464.
uint16_t Count16(const std::atomic<uint32_t>& c) {
    return static_cast<uint16_t>(std::min<uint32_t>(c.load(std::memory_order_relaxed), 0xffff));
}

} // namespace

DiscoveryResponder::DiscoveryResponder(DiscoveryInfo info, const ServerStats& stats)
    : info_(std::move(info)), stats_(stats) {}

DiscoveryResponder::~DiscoveryResponder() {
    // The thread must have ended before its socket is closed and before the std::thread member is
    // destroyed, which would terminate the program if still joinable.
    Stop();
    if (socket_ >= 0) close(socket_);
}

bool DiscoveryResponder::Open(const std::string& bindAddress, uint16_t port, std::string* error) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Takes a dotted IPv4 address; a host name or an IPv6 address is refused before a socket is
    // made.
    if (inet_pton(AF_INET, bindAddress.c_str(), &address.sin_addr) != 1) {
        if (error) *error = "not an IP address: " + bindAddress;
        return false;
    }
    // Non-blocking, because ReadWaiting reads until recvfrom has nothing left and must not hang
    // there.
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0 || bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (error) *error = "cannot bind " + bindAddress + ":" + std::to_string(port) + " (" + std::strerror(errno) + ")";
        if (socket_ >= 0) close(socket_);
        socket_ = -1;
        return false;
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    // With port 0 the system picks the port, so the real one is read back.
    getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.sin_port);
    return true;
}

void DiscoveryResponder::Start() {
    if (socket_ < 0 || thread_.joinable()) return;
    // Cleared before the thread starts, so that the responder can run again after a Stop().
    stop_.store(false, std::memory_order_relaxed);
    thread_ = std::thread([this] { Serve(); });
}

void DiscoveryResponder::Stop() {
    stop_.store(true, std::memory_order_relaxed);
    // Can wait for the running poll to time out, up to 100 ms.
    if (thread_.joinable()) thread_.join();
}

void DiscoveryResponder::Serve() {
    // Wakes a few times a second to notice Stop() without a second descriptor to signal it.
    while (!stop_.load(std::memory_order_relaxed)) {
        pollfd p{socket_, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) ReadWaiting();
    }
}

void DiscoveryResponder::ReadWaiting() {
    // One byte more than a probe: a longer datagram must read as too long, not as a probe cut short.
    uint8_t buf[proto::discovery::kProbeSize + 1];
    for (int i = 0; i < 256; ++i) {   // then back to the stop check, whatever is still waiting
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = recvfrom(socket_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) return;
        const auto nonce = proto::discovery::DecodeProbe(buf, static_cast<size_t>(n));
        // A length of 0 is an empty datagram, not an end of stream, and is judged like the rest.
        // Source port 0 leaves nowhere to send an answer.
        if (!nonce || length != sizeof from || from.sin_port == 0) {
            dropped_.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        proto::discovery::Answer answer;
        answer.nonce = *nonce;
        answer.gamePort = info_.gamePort;
        answer.rooms = Count16(stats_.rooms);
        answer.players = Count16(stats_.clients);
        answer.name = info_.name;
        answer.version = info_.version;
        const std::vector<uint8_t> bytes = proto::discovery::EncodeAnswer(answer);
        if (sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&from), length) ==
            static_cast<ssize_t>(bytes.size()))
            answered_.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace sk::rooms
