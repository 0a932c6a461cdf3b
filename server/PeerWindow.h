#pragma once
// The slots ENet walks. Every time an ENet host sends, it walks all of its peer slots, free or
// not, and a server opened for thousands of clients walks thousands of slots for every turn
// however few are in use. This keeps the host's walked range to the slots in use plus a margin
// for newcomers (a connect takes the first free slot in that range), and gives the host its
// whole range back before it is destroyed.
//
//   PeerWindow window(host);   // right after enet_host_create
//   window.Fit();              // after each service call that may have connected or dropped peers
//   window.Restore();          // before enet_host_destroy

#include <cstddef>

typedef struct _ENetHost ENetHost;

namespace sk::rooms {

class PeerWindow {
public:
    // Free slots kept walkable past the last one in use: more than one service call's reads, so a
    // burst of connects finds a slot before the next fit.
    static constexpr size_t kMargin = 320;

    explicit PeerWindow(ENetHost* host, size_t margin = kMargin);
    // Shrinks or grows the walked range to the last slot in use plus the margin.
    void Fit();
    void Restore();
    size_t Capacity() const { return capacity_; }
    size_t Margin() const { return margin_; }

private:
    ENetHost* host_;
    size_t capacity_;
    size_t margin_;
};

} // namespace sk::rooms
