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
    // The room is about to be deleted: what it still buffers is let go.
    void RoomClosing(Room& room);

private:
    proto::s2c::Spawned SpawnedOf(const NetObject& o) const;
    void Remove(Room& room, int32_t viewId, const ClientSession* except);
    // Whether `bytes` more of buffered calls stay within the room's and the server's bounds.
    bool BufferFits(const Room& room, size_t bytes) const;
    // Buffered calls holding `bytes` were dropped.
    void Released(size_t bytes);

    RoomContext& ctx_;
    std::vector<uint8_t> bytes_;
};

} // namespace sk::rooms
