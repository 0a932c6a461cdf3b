/*
 * Relays UDP datagrams between clients and one server on loopback, counting them on the way. Each
 * client gets a front socket it talks to and a back socket that talks to the server, so the server
 * sees a separate peer per client. Start opens the sockets and then one thread, which moves the
 * traffic in Run while Count reads the atomic counters from outside.
 */
#include "UdpMeter.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace skarvel::bench {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

// Binding to port 0 lets the kernel pick a free port, which getsockname then reads back into port.
int BoundSocket(int& port) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return -1;
    sockaddr_in a = Loopback(0);
    socklen_t len = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(s);
        return -1;
    }
    port = ntohs(a.sin_port);
    return s;
}

}  // namespace

UdpMeter::UdpMeter(int clients, int serverPort) : serverPort_(serverPort), links_(static_cast<size_t>(clients)) {}

UdpMeter::~UdpMeter() {
    // The relay thread must have ended before its sockets are closed under it.
    Stop();
    for (Link& l : links_) {
        if (l.front >= 0) ::close(l.front);
        if (l.back >= 0) ::close(l.back);
    }
}

bool UdpMeter::Start() {
    for (Link& l : links_) {
        int unused = 0;
        l.front = BoundSocket(l.port);
        l.back = BoundSocket(unused);
        if (l.front < 0 || l.back < 0) return false;
        const sockaddr_in server = Loopback(serverPort_);
        // Connecting a UDP socket fixes its peer: Run can use plain send, and recv takes datagrams
        // from the server alone.
        if (::connect(l.back, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) return false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

void UdpMeter::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

UdpMeter::Counts UdpMeter::Count(int client) const {
    const Link& l = links_[static_cast<size_t>(client)];
    return {l.bytesUp.load(), l.bytesDown.load(), l.datagramsUp.load(), l.datagramsDown.load()};
}

void UdpMeter::Run() {
    std::vector<pollfd> fds;
    for (const Link& l : links_) {
        fds.push_back({l.front, POLLIN, 0});
        fds.push_back({l.back, POLLIN, 0});
    }
    unsigned char buf[65536];
    while (!stop_) {
        // The 20 ms timeout bounds how long an idle relay takes to notice stop_.
        if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
        for (size_t i = 0; i < links_.size(); ++i) {
            Link& l = links_[i];
            // Link i owns entries 2i (front) and 2i + 1 (back), the order they were pushed in.
            if (fds[2 * i].revents & POLLIN) {
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const ssize_t n = ::recvfrom(l.front, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
                if (n > 0) {
                    // Replies go to whoever last sent to this front port.
                    std::memcpy(l.clientAddr, &from, sizeof from);
                    l.haveClient = true;
                    l.bytesUp += static_cast<uint64_t>(n);
                    ++l.datagramsUp;
                    ::send(l.back, buf, static_cast<size_t>(n), 0);
                }
            }
            if (fds[2 * i + 1].revents & POLLIN) {
                const ssize_t n = ::recv(l.back, buf, sizeof buf, 0);
                // Until the client has sent something there is no address to reply to, so the
                // datagram is dropped uncounted.
                if (n > 0 && l.haveClient) {
                    l.bytesDown += static_cast<uint64_t>(n);
                    ++l.datagramsDown;
                    ::sendto(l.front, buf, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(l.clientAddr),
                             sizeof(sockaddr_in));
                }
            }
        }
    }
}

}  // namespace skarvel::bench
