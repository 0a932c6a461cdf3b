#pragma once
// A UDP socket bound to a free loopback port, for the tests of what the server's send path puts
// on the wire.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include <enet/enet.h>

namespace sk::rooms::test {

struct LoopbackUdp {
    LoopbackUdp() {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
        address.host = a.sin_addr.s_addr;
        address.port = ntohs(a.sin_port);
        const int big = 4 << 20;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
        Wait(2000);
    }
    ~LoopbackUdp() { close(fd); }
    LoopbackUdp(const LoopbackUdp&) = delete;
    LoopbackUdp& operator=(const LoopbackUdp&) = delete;

    // How long a read waits for a datagram.
    void Wait(int ms) const {
        timeval t{ms / 1000, (ms % 1000) * 1000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    }
    // The next datagram, or nothing within the wait.
    std::vector<uint8_t> Next(int waitMs = 200) const {
        Wait(waitMs);
        uint8_t buf[2048];
        const ssize_t got = recv(fd, buf, sizeof buf, 0);
        return got > 0 ? std::vector<uint8_t>(buf, buf + got) : std::vector<uint8_t>{};
    }

    int fd;
    ENetAddress address{};
};

} // namespace sk::rooms::test
