// The peer slots ENet walks: kept to the slots in use plus a margin, with every client that
// connects finding a slot, a burst larger than the margin included.
#include <arpa/inet.h>

#include <chrono>
#include <vector>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "server/PeerWindow.h"

namespace sk::rooms {
namespace {

using namespace std::chrono_literals;

// Runs an ENet server host and ten clients over loopback to check how PeerWindow moves the
// server's peerCount. ENet looks for a free slot only below peerCount, so Fit has to run after
// each service call to open slots for clients still retrying. The count goes from 4 with nobody in
// to 10 + 4 = 14, then back to 4 once they leave. Connected also looks only below peerCount.
size_t Connected(const ENetHost* h) {
    size_t n = 0;
    for (size_t i = 0; i < h->peerCount; ++i) n += h->peers[i].state == ENET_PEER_STATE_CONNECTED;
    return n;
}

TEST(PeerWindow, ABurstOfConnectsLargerThanTheMarginAllGetInAndTheWindowShrinksWhenTheyLeave) {
    ASSERT_EQ(enet_initialize(), 0);
    ENetAddress any{};
    any.host = htonl(INADDR_LOOPBACK);
    constexpr size_t kCapacity = 64, kMargin = 4, kClients = 10;
    ENetHost* server = enet_host_create(&any, kCapacity, 2, 0, 0);
    ASSERT_NE(server, nullptr);
    ENetAddress at{};
    enet_socket_get_address(server->socket, &at);
    at.host = htonl(INADDR_LOOPBACK);
    PeerWindow window(server, kMargin);
    window.Fit();
    EXPECT_EQ(server->peerCount, kMargin) << "nobody in: only the margin is walked";

    ENetHost* clients = enet_host_create(nullptr, kClients, 2, 0, 0);
    std::vector<ENetPeer*> peers;
    for (size_t i = 0; i < kClients; ++i) peers.push_back(enet_host_connect(clients, &at, 2, 0));
    size_t in = 0;
    const auto until = std::chrono::steady_clock::now() + 15s;
    // Both sides are checked because a client reports its connect before the server has the
    // acknowledgement that completes its own side.
    while ((in < kClients || Connected(server) < kClients) && std::chrono::steady_clock::now() < until) {
        ENetEvent ev;
        while (enet_host_service(clients, &ev, 0) > 0) in += ev.type == ENET_EVENT_TYPE_CONNECT;
        if (enet_host_service(server, &ev, 2) >= 0) window.Fit();
        // Only hands out events already queued and reads nothing from the socket, so no new peer
        // takes a slot after Fit.
        while (enet_host_check_events(server, &ev) > 0) {}
        ASSERT_LE(server->peerCount, kCapacity);
    }
    EXPECT_EQ(in, kClients);
    EXPECT_EQ(Connected(server), kClients);
    EXPECT_EQ(server->peerCount, kClients + kMargin);

    for (ENetPeer* p : peers) enet_peer_disconnect_now(p, 0);
    enet_host_flush(clients);
    const auto gone = std::chrono::steady_clock::now() + 5s;
    while (server->peerCount > kMargin && std::chrono::steady_clock::now() < gone) {
        ENetEvent ev;
        while (enet_host_service(server, &ev, 2) > 0) {}
        window.Fit();
    }
    EXPECT_EQ(server->peerCount, kMargin);
    // enet_host_destroy resets the peers below peerCount, so the full count has to be back first.
    window.Restore();
    EXPECT_EQ(server->peerCount, kCapacity);
    enet_host_destroy(clients);
    enet_host_destroy(server);
}

} // namespace
} // namespace sk::rooms
