#include "server/ConnectGuard.h"

#include <cstring>

#include <arpa/inet.h>
#include <enet/enet.h>

namespace sk::rooms {

namespace {

// ENet's intercept callback carries no pointer of ours; the serving loop runs on one thread.
thread_local ConnectGuard* tServing = nullptr;

bool HalfOpen(const ENetPeer& p) {
    return p.state >= ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && p.state <= ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

} // namespace

void ConnectGuard::Install(ENetHost* host) {
    host_ = host;
    host->intercept = &ConnectGuard::Intercept;
    // The transport's own bound, for connects that somehow pass ours.
    host->duplicatePeers = settings_.maxPeersPerAddress;
}

void ConnectGuard::ServeOnThisThread() { tServing = this; }

bool ConnectGuard::IsConnectRequest(const uint8_t* data, size_t size) {
    // The header: a peer id with flags, then the sent time when its flag is set; a connect
    // names no peer yet (the highest id) and its first command is CONNECT.
    if (size < 2) return false;
    uint16_t peerField = 0;
    std::memcpy(&peerField, data, 2);
    peerField = ntohs(peerField);
    if (peerField & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return false;   // we never accept compressed data
    if ((peerField & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK)) != ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return false;
    const size_t header = (peerField & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    return size > header && (data[header] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

int ConnectGuard::Intercept(ENetHost* host, ENetEvent*) {
    ConnectGuard* self = tServing;
    if (!self || self->host_ != host || !IsConnectRequest(host->receivedData, host->receivedDataLength)) return 0;
    if (!self->Admit(host->receivedAddress.host)) {
        ServerStats::Add(self->stats_.connectsRefused);
        return 1;   // taken: the transport never sees it
    }
    self->handshakesBegun_ = true;
    return 0;
}

bool ConnectGuard::Admit(uint32_t addressHost) const {
    // The transport walks every slot for each connect too, so this costs it no more than twice.
    size_t halfOpen = 0, all = 0;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        const ENetPeer& p = host_->peers[i];
        if (p.state == ENET_PEER_STATE_DISCONNECTED || p.address.host != addressHost) continue;
        ++all;
        if (HalfOpen(p)) ++halfOpen;
    }
    return halfOpen < settings_.maxHalfOpenPerAddress && all < settings_.maxPeersPerAddress;
}

void ConnectGuard::AfterService() {
    if (!handshakesBegun_) return;
    handshakesBegun_ = false;
    // The transport gives a new slot 5 to 30 s to answer; the connect event sets the real
    // timeout once the handshake is done.
    const uint32_t ms = settings_.halfOpenTimeoutMs;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer& p = host_->peers[i];
        if (p.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && p.timeoutMaximum != ms) enet_peer_timeout(&p, 0, ms, ms);
    }
}

} // namespace sk::rooms
