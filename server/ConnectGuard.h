#pragma once
// Keeps one address from taking the server's connection slots. A connect is a single datagram
// that costs the sender nothing, while the transport holds a slot for it until the handshake
// ends or times out; so connects from an address that already has too many handshakes under
// way, or too many connections in all, are dropped before the transport sees them, and a
// handshake that is not finished soon is given up.

#include <cstddef>
#include <cstdint>

#include "server/RoomServerSettings.h"
#include "server/ServerStats.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetEvent ENetEvent;

namespace sk::rooms {

class ConnectGuard {
public:
    ConnectGuard(const RoomServerSettings& settings, ServerStats& stats) : settings_(settings), stats_(stats) {}

    // Watches the datagrams `host` receives from now on.
    void Install(ENetHost* host);
    // Serving turns on this thread go through this guard; call before the first one.
    void ServeOnThisThread();
    // After a serving turn: handshakes that began in it get the short timeout.
    void AfterService();

    // Whether a raw datagram is a transport connect request.
    static bool IsConnectRequest(const uint8_t* data, size_t size);

private:
    static int Intercept(ENetHost* host, ENetEvent* event);
    bool Admit(uint32_t addressHost) const;

    const RoomServerSettings& settings_;
    ServerStats& stats_;
    ENetHost* host_ = nullptr;
    bool handshakesBegun_ = false;
};

} // namespace sk::rooms
