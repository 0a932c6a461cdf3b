#pragma once
// A UDP relay that counts: each client talks to a port of its own on loopback, and every
// datagram is passed on to the server (and back) with its bytes counted per client and per
// direction. Puts a meter between racers and the room server without touching either.
//
//   UdpMeter meter(4, serverPort);
//   meter.Start();                  // clients connect to 127.0.0.1:meter.Port(i)
//   auto c = meter.Count(i);        // bytes and datagrams so far

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace skarvel::bench {

class UdpMeter {
public:
    struct Counts {
        uint64_t bytesUp = 0, bytesDown = 0;          // client → server, server → client
        uint64_t datagramsUp = 0, datagramsDown = 0;
    };

    UdpMeter(int clients, int serverPort);
    ~UdpMeter();
    UdpMeter(const UdpMeter&) = delete;
    UdpMeter& operator=(const UdpMeter&) = delete;

    // Binds every client's port and starts relaying; false when a socket could not be made.
    bool Start();
    void Stop();
    int Port(int client) const { return links_[static_cast<size_t>(client)].port; }
    Counts Count(int client) const;

private:
    struct Link {
        int front = -1;   // the client's side
        int back = -1;    // towards the server
        int port = 0;
        std::atomic<uint64_t> bytesUp{0}, bytesDown{0}, datagramsUp{0}, datagramsDown{0};
        bool haveClient = false;
        unsigned char clientAddr[16] = {};   // a sockaddr_in
    };
    void Run();

    int serverPort_;
    std::vector<Link> links_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace skarvel::bench
