#pragma once
// The room server the game starts inside itself when its configured address is a loopback one
// and nothing serves there, so that online play works on one machine out of the box.

#include <memory>
#include <string>

namespace sk::rooms {
class RoomServerThread;
}

namespace sk::net {

class EmbeddedRoomServer {
public:
    EmbeddedRoomServer();
    ~EmbeddedRoomServer();

    // True for 127.x.x.x and "localhost".
    static bool IsLoopback(const std::string& host);
    // Starts a server at host:port unless the address is already taken (a server runs there).
    // True when this call started one.
    bool StartIfFree(const std::string& host, int port);
    bool Running() const { return server_ != nullptr; }
    void Stop();

private:
    std::unique_ptr<rooms::RoomServerThread> server_;
};

} // namespace sk::net
