#pragma once
// Network objects and remote calls inside a room: spawns, destroys, ownership, streamed poses
// and the buffer of calls that late joiners replay. The authority rules live here.

#include "server/Room.h"
#include "server/RoomContext.h"
#include "server/protocol/ClientMessages.h"

namespace sk::rooms {

class ObjectRelay {
public:
    explicit ObjectRelay(RoomContext& ctx) : ctx_(ctx) {}

    void Handle(Room& room, ClientSession& s, proto::c2s::Spawn& m);
    void Handle(Room& room, ClientSession& s, proto::c2s::Destroy& m);
    void Handle(Room& room, ClientSession& s, proto::c2s::TransferOwnership& m);
    void Handle(Room& room, ClientSession& s, proto::c2s::RemoteCall& m);
    void Handle(Room& room, ClientSession& s, proto::c2s::StreamStates& m);

    // Brings a new member up to date: the room's objects in creation order, then the buffered
    // calls in the order they were made.
    void SendSnapshot(const Room& room, ClientSession& joiner);
    // Sends the room's waiting poses to all of its members in one message.
    void FlushStream(Room& room);
    // A member leaves: its buffered calls go, its own objects are destroyed and the room objects
    // it had taken over return to the room. The others are told.
    void MemberLeaving(Room& room, ClientSession& leaver);

private:
    proto::s2c::Spawned SpawnedOf(const NetObject& o) const;
    void Remove(Room& room, int32_t viewId, const ClientSession* except);

    RoomContext& ctx_;
    std::vector<uint8_t> bytes_;
};

} // namespace sk::rooms
