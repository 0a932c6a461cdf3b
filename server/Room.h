#pragma once
// One room: its members in join order, its properties, its network objects and its buffered
// remote calls. The master client is the first member, which holds the lowest actor number.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "server/ClientSession.h"
#include "server/protocol/ServerMessages.h"

namespace sk::rooms {

struct NetObject {
    int32_t viewId = 0;
    int32_t owner = 0;          // 0: the room
    int32_t creator = 0;
    bool bornRoomOwned = false; // returns to the room, not destroyed, when its taker leaves
    bool takeover = false;      // its template may be taken over by any member
    uint64_t order = 0;         // creation order, for late joiners
    std::string templateName;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BufferedCall {
    int32_t sender = 0;
    int32_t viewId = 0;
    std::vector<uint8_t> bytes;  // the encoded call, sent as is to late joiners
};

class Room {
public:
    std::string name;
    uint8_t maxPlayers = 0;
    bool open = true, visible = true;
    bool listed = false;        // the lobby currently shows it
    bool dirty = false;         // changed since the last room-list update
    std::vector<ClientSession*> members;
    PropMap props;
    std::string scene;
    double epoch = 0;           // the server's clock at creation: the room's shared clock reads from it
    std::unordered_map<int32_t, NetObject> objects;
    std::vector<BufferedCall> buffered;
    size_t bufferedBytes = 0;   // of `buffered`
    std::vector<proto::s2c::StreamEntry> streamed;   // poses waiting for the next stream batch
    size_t streamedStates = 0;
    int32_t nextActor = 1;
    uint64_t nextObjectOrder = 0;

    // The master client's actor number, 0 when empty.
    int32_t Master() const { return members.empty() ? 0 : members.front()->actor; }
    bool IsMaster(const ClientSession& s) const { return !members.empty() && members.front() == &s; }
    bool Full() const { return members.size() >= maxPlayers; }
    bool HasActor(int32_t actor) const;
    // The actor number for a newcomer, 0 when none is free. Numbers are handed out in order up
    // to `maxActor`; past it the lowest number that no member holds and whose view-id range no
    // remaining object uses is taken again, so a long-lived room never runs out.
    int32_t TakeActor(int32_t maxActor);
    // `wanted` as `s` is shown here: when another member already goes by it, a number is added
    // ("Ana (2)"), the name cut to leave room for it within `maxBytes`.
    std::string UniqueNickname(const ClientSession& s, const std::string& wanted, size_t maxBytes) const;
    // May `s` destroy, move or hand on this object?
    bool Controls(const ClientSession& s, const NetObject& o) const {
        return o.owner == s.actor || (o.owner == 0 && IsMaster(s));
    }
    proto::RoomEntry Entry(bool removed = false) const;
    // Drops the buffered calls of a sender, or of an object; the bytes they held.
    size_t DropBufferedOfSender(int32_t actor);
    size_t DropBufferedOfObject(int32_t viewId);
};

// The entry of a member in a player list.
proto::PlayerEntry PlayerEntryOf(const ClientSession& s);
// A property map as a wire list.
proto::PropList ToList(const PropMap& props);

} // namespace sk::rooms
