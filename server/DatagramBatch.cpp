/*
 * Takes over ENet's socket send so that datagrams of a serving thread leave through sendmmsg in
 * groups. A datagram is gathered into one piece, then goes to the thread's AckHold if there is
 * one, else through Onward into the current batch, which queues it or declines it with -1; a
 * declined one goes out by ENet's own call. The current batch is a thread-local pointer, so a
 * batch must be built and destroyed on the thread it serves.
 */
#include "server/DatagramBatch.h"

#include "server/AckHold.h"

#include <dlfcn.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

#include <enet/enet.h>

namespace sk::rooms {

namespace {

thread_local DatagramBatch* tBatch = nullptr;

using SendFn = int (*)(ENetSocket, const ENetAddress*, const ENetBuffer*, size_t);

template <class Fn>
Fn Next(const char* name) {
    // ENet's own, in its shared library: the next definition after ours.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

int EnetOwnSend(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers, size_t count) {
    // Looked up once and kept. Calling enet_socket_send by name here would come back to the
    // replacement below and recurse.
    static const SendFn own = Next<SendFn>("enet_socket_send");
    return own(socket, address, buffers, count);
}

} // namespace

// previous_ is set from tBatch before the body overwrites it, so batches can nest on a thread;
// they must end in reverse order.
DatagramBatch::DatagramBatch(int socket)
    : socket_(socket), out_(kMost * kSize), outLength_(kMost), outTo_(kMost), previous_(tBatch) {
    tBatch = this;
}

DatagramBatch::~DatagramBatch() {
    Send();
    tBatch = previous_;
}

DatagramBatch* DatagramBatch::Current() { return tBatch; }

int DatagramBatch::Onward(int socket, uint32_t host, uint16_t port, const uint8_t* data, size_t size) {
    if (DatagramBatch* b = Current()) {
        const void* part = data;
        if (const int n = b->Queue(socket, host, port, &part, &size, 1); n >= 0) return n;
    }
    ENetAddress to{};
    to.host = host;
    to.port = port;
    ENetBuffer whole{};
    whole.data = const_cast<uint8_t*>(data);
    whole.dataLength = size;
    return EnetOwnSend(socket, &to, &whole, 1);
}

// Copies the parts into one slot, so the caller may reuse its buffers at once. A return of -1
// means nothing was queued.
int DatagramBatch::Queue(int socket, uint32_t host, uint16_t port, const void* const* parts, const size_t* lengths, size_t count) {
    if (!queueing_ || socket != socket_) return -1;
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) total += lengths[i];
    if (total > kSize) return -1;   // not one of ours to hold: ENet's own sends it
    if (queued_ == kMost) Send();
    uint8_t* at = &out_[queued_ * kSize];
    for (size_t i = 0; i < count; ++i) std::memcpy(at, parts[i], lengths[i]), at += lengths[i];
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // ENet keeps the host in network byte order but the port in host order, so just the port is
    // converted.
    to.sin_addr.s_addr = host;
    to.sin_port = htons(port);
    std::memcpy(&outTo_[queued_], &to, sizeof to);
    outLength_[queued_] = total;
    ++queued_;
    return static_cast<int>(total);
}

// Each pass rebuilds the headers from the first datagram not yet dealt with. With 5 queued, if the
// kernel takes 2, the next pass offers 3; if that one fails, the third is skipped and the last 2
// are offered. An interrupted call is repeated without skipping.
void DatagramBatch::Send() {
    mmsghdr msgs[kMost];
    iovec iov[kMost];
    for (size_t done = 0; done < queued_;) {
        const size_t n = queued_ - done;
        for (size_t i = 0; i < n; ++i) {
            iov[i] = {&out_[(done + i) * kSize], outLength_[done + i]};
            msgs[i] = {};
            msgs[i].msg_hdr.msg_name = &outTo_[done + i];
            msgs[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
            msgs[i].msg_hdr.msg_iov = &iov[i];
            msgs[i].msg_hdr.msg_iovlen = 1;
        }
        ++sendCalls_;
        const int sent = sendmmsg(socket_, msgs, static_cast<unsigned>(n), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        // A datagram the kernel would not take is lost, as on the wire: ENet sends the reliable
        // ones again. Skip it and go on with the rest.
        if (sent > 0) sent_ += static_cast<uint64_t>(sent);
        done += sent > 0 ? static_cast<size_t>(sent) : 1;
    }
    queued_ = 0;
}

} // namespace sk::rooms

// ENet's send call, taken over for the serving thread's batch (see DatagramBatch.h) and for the
// acknowledgements a thread holds (see AckHold.h).
extern "C" int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers, size_t count) {
    using namespace sk::rooms;
    AckHold* hold = AckHold::Current();
    if (address && (hold || DatagramBatch::Current())) {
        uint8_t whole[DatagramBatch::kSize];
        size_t size = 0;
        bool fits = true;
        for (size_t i = 0; i < count && fits; ++i) {
            // A datagram over kSize is left to ENet's own send below, with its original buffers.
            fits = size + buffers[i].dataLength <= sizeof whole;
            if (fits) std::memcpy(whole + size, buffers[i].data, buffers[i].dataLength), size += buffers[i].dataLength;
        }
        if (fits) {
            if (hold) return hold->Send(socket, address->host, address->port, whole, size);
            return DatagramBatch::Onward(socket, address->host, address->port, whole, size);
        }
    }
    return EnetOwnSend(socket, address, buffers, count);
}
