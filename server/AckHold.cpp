/*
 * Sorts each outgoing datagram by content. Those holding only acknowledgements are queued in held_
 * by destination and peer; others go out at once, taking along what is queued for the same key
 * when it can be joined. SendDue must be called regularly, as it releases a queue that no other
 * datagram empties. Everything leaves through DatagramBatch::Onward.
 */
#include "server/AckHold.h"

#include "server/DatagramBatch.h"

#include <cstring>

#include <arpa/inet.h>
#include <enet/enet.h>

namespace sk::rooms {

namespace {

thread_local AckHold* tHold = nullptr;

constexpr size_t kAckSize = sizeof(ENetProtocolAcknowledge);
constexpr size_t kShortHeader = 2;   // a header without the sent time

uint16_t PeerField(const uint8_t* data) {
    uint16_t f = 0;
    std::memcpy(&f, data, 2);
    return ntohs(f);
}

// Only acknowledgements after a short header: nothing in it needs to leave now.
bool OnlyAcks(const uint8_t* data, size_t size) {
    // An acknowledgement is 8 bytes, so 18 bytes (2 + 2 * 8) pass and 20 do not.
    if (size < kShortHeader + kAckSize || (size - kShortHeader) % kAckSize != 0) return false;
    if (PeerField(data) & ENET_PROTOCOL_HEADER_FLAG_MASK) return false;
    for (size_t at = kShortHeader; at < size; at += kAckSize)
        if (data[at] != ENET_PROTOCOL_COMMAND_ACKNOWLEDGE) return false;
    return true;
}

} // namespace

AckHold::AckHold(std::chrono::steady_clock::duration hold) : hold_(hold), previous_(tHold) { tHold = this; }

AckHold::~AckHold() {
    SendAll();
    tHold = previous_;
}

AckHold* AckHold::Current() { return tHold; }

int AckHold::Out(const Key& k, const uint8_t* data, size_t size) { return DatagramBatch::Onward(k.socket, k.host, k.port, data, size); }

// Leaves the entry in held_: the caller erases or refills it, or the same acknowledgements would
// go twice.
void AckHold::Release(const Key& k, Pending& p) {
    joined_.resize(kShortHeader + p.acks.size());
    const uint16_t header = htons(p.header);
    std::memcpy(joined_.data(), &header, 2);
    std::memcpy(joined_.data() + kShortHeader, p.acks.data(), p.acks.size());
    Out(k, joined_.data(), joined_.size());
}

void AckHold::SendDue() {
    if (held_.empty()) return;
    // The age is that of the first one queued: with a 10 ms hold at time 100, a queue begun at 88
    // leaves and one begun at 95 stays.
    const auto due = std::chrono::steady_clock::now() - hold_;
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->second.since > due) {
            ++it;
            continue;
        }
        Release(it->first, it->second);
        it = held_.erase(it);
    }
}

void AckHold::SendAll() {
    for (auto& [k, p] : held_) Release(k, p);
    held_.clear();
}

int AckHold::Send(int socket, uint32_t host, uint16_t port, const uint8_t* data, size_t size) {
    if (size < kShortHeader) return Out({socket, host, port, 0}, data, size);
    const uint16_t field = PeerField(data);
    // The flags are dropped from the key so that a datagram with a sent time still finds the queue
    // of its peer.
    const Key k{socket, host, port, static_cast<uint16_t>(field & ~ENET_PROTOCOL_HEADER_FLAG_MASK)};
    if (OnlyAcks(data, size)) {
        auto [it, fresh] = held_.try_emplace(k);
        Pending& p = it->second;
        // With 8-byte acknowledgements, 174 make 1394 bytes; one more would make 1402, so the
        // queue leaves first and starts again.
        if (!fresh && kShortHeader + p.acks.size() + (size - kShortHeader) > kMaxDatagram) {
            Release(k, p);
            p.acks.clear();
            fresh = true;
        }
        if (fresh) p.since = std::chrono::steady_clock::now(), p.header = field;
        p.acks.insert(p.acks.end(), data + kShortHeader, data + size);
        return static_cast<int>(size);
    }
    const auto it = held_.find(k);
    if (it == held_.end()) return Out(k, data, size);
    // Something leaves for that peer anyway: the held acknowledgements ride along at its end,
    // unless its payload is compressed (then the commands cannot simply follow) or it is full.
    Pending& p = it->second;
    if ((field & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) || size + p.acks.size() > kMaxDatagram) {
        Release(k, p);
        held_.erase(it);
        return Out(k, data, size);
    }
    joined_.assign(data, data + size);
    joined_.insert(joined_.end(), p.acks.begin(), p.acks.end());
    held_.erase(it);
    const int sent = Out(k, joined_.data(), joined_.size());
    // ENet must see the size it passed in: 100 bytes sent with 16 of acknowledgements still return
    // 100.
    return sent < 0 ? sent : static_cast<int>(size);
}

} // namespace sk::rooms
