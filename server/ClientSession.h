#pragma once
// What the server knows of one connected client.

#include <cstdint>
#include <map>
#include <string>

#include "server/FloodGuard.h"
#include "server/protocol/WireValues.h"

typedef struct _ENetPeer ENetPeer;

namespace sk::rooms {

class Room;

// Properties as kept by the server: never holding a removed value.
using PropMap = std::map<std::string, proto::PropValue>;

struct ClientSession {
    uint32_t id = 0;               // for the log; never reused while the server runs
    ENetPeer* peer = nullptr;
    std::string address;
    double connectedAt = 0;        // the server's clock when the link came up
    bool greeted = false;          // Hello received: nothing else is served before it
    std::string nickname, userId;
    std::string roomNickname;      // `nickname` as shown in `room`: unique there
    bool inLobby = false;
    Room* room = nullptr;
    int32_t actor = 0;             // in `room`; 0 outside a room
    PropMap props;                 // kept across rooms, like the client's own copy
    FloodGuard flood;
    bool kicked = false;           // a disconnect is on its way; ignore what still arrives
};

} // namespace sk::rooms
