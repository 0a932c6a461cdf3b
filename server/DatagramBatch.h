#pragma once
// The server's datagrams in batches: one sendmmsg for every datagram of a turn, instead of a
// system call per datagram. ENet sends through a function of its own, which this file takes over
// for the thread that serves; every other thread and socket (the game's client, the tests') goes
// straight on to ENet's own. Reading ahead with recvmmsg the same way was tried and left out:
// with it, a two-racer star race ended with both racers holding every star, not yet understood.
//
//   DatagramBatch batch(socket);       // this thread's ENet traffic on `socket` is batched
//   { DatagramBatch::Sending turn(batch); ... enet_host_flush(host); }   // leaves here, at once

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sk::rooms {

class DatagramBatch {
public:
    static constexpr size_t kMost = 256;   // datagrams in one call
    static constexpr size_t kSize = 1500;  // bytes kept for each: more than ENet's datagrams

    explicit DatagramBatch(int socket);
    ~DatagramBatch();   // sends what is queued; the thread's sends go to ENet's own again
    DatagramBatch(const DatagramBatch&) = delete;
    DatagramBatch& operator=(const DatagramBatch&) = delete;

    // While one lives, what ENet sends is queued, and sent when it ends (or the queue is full).
    class Sending {
    public:
        explicit Sending(DatagramBatch& b) : batch_(b) { batch_.queueing_ = true; }
        ~Sending() {
            batch_.queueing_ = false;
            batch_.Send();
        }
        Sending(const Sending&) = delete;
        Sending& operator=(const Sending&) = delete;

    private:
        DatagramBatch& batch_;
    };

    // A datagram in one piece on its way out of this thread: queued in the thread's batch when
    // one is sending on that socket, else sent at once by ENet's own call. The bytes taken, or -1.
    static int Onward(int socket, uint32_t host, uint16_t port, const uint8_t* data, size_t size);
    // ENet's send on this thread: the bytes queued, or -1 when it is not for this batch.
    int Queue(int socket, uint32_t host, uint16_t port, const void* const* parts, const size_t* lengths, size_t count);
    static DatagramBatch* Current();

    size_t SendCalls() const { return sendCalls_; }
    // Datagrams the kernel took, all told.
    uint64_t Sent() const { return sent_; }

private:
    void Send();

    int socket_;
    bool queueing_ = false;
    // Outgoing: bytes and addresses of the queued datagrams.
    std::vector<uint8_t> out_;
    std::vector<size_t> outLength_;
    std::vector<sockaddr_storage> outTo_;
    size_t queued_ = 0;
    size_t sendCalls_ = 0;
    uint64_t sent_ = 0;
    DatagramBatch* previous_;
};

} // namespace sk::rooms
