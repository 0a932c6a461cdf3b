#include "server/PeerWindow.h"

#include <algorithm>

#include <enet/enet.h>

namespace sk::rooms {

PeerWindow::PeerWindow(ENetHost* host, size_t margin)
    : host_(host), capacity_(host ? host->peerCount : 0), margin_(margin) {}

void PeerWindow::Fit() {
    if (!host_) return;
    // Slots past the range are free (ENet fills only slots inside it), so the last one in use is
    // found from the range's top down, which is at most the margin's length away.
    size_t used = host_->peerCount;
    while (used > 0 && host_->peers[used - 1].state == ENET_PEER_STATE_DISCONNECTED) --used;
    host_->peerCount = std::min(capacity_, used + margin_);
}

void PeerWindow::Restore() {
    if (host_) host_->peerCount = capacity_;
}

} // namespace sk::rooms
