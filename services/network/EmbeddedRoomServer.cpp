#include "services/network/EmbeddedRoomServer.h"

#include "server/RoomServerThread.h"

namespace sk::net {

EmbeddedRoomServer::EmbeddedRoomServer() = default;
EmbeddedRoomServer::~EmbeddedRoomServer() { Stop(); }

bool EmbeddedRoomServer::IsLoopback(const std::string& host) {
    return host == "localhost" || host.rfind("127.", 0) == 0;
}

bool EmbeddedRoomServer::StartIfFree(const std::string& host, int port) {
    if (server_ || !IsLoopback(host) || port <= 0 || port > 65535) return false;
    rooms::RoomServerSettings settings;
    settings.bindAddress = host == "localhost" ? "127.0.0.1" : host;
    settings.port = static_cast<uint16_t>(port);
    auto server = std::make_unique<rooms::RoomServerThread>(settings);
    // Binding fails when a server (or anything else) already holds the port: then we connect
    // to whatever is there.
    if (!server->Start()) return false;
    server_ = std::move(server);
    return true;
}

void EmbeddedRoomServer::Stop() { server_.reset(); }

} // namespace sk::net
