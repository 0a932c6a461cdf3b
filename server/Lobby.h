#pragma once
// The lobby: who is in it, and the room list it is shown. Changes to rooms are gathered and sent
// as one batch per interval, so a busy server does not flood its lobby with a message per join.

#include <map>
#include <string>
#include <vector>

#include "server/Room.h"
#include "server/RoomContext.h"

namespace sk::rooms {

class Lobby {
public:
    explicit Lobby(RoomContext& ctx) : ctx_(ctx) {}

    // Adds `s` and sends it the whole list of visible rooms.
    void Join(ClientSession& s, const std::vector<Room*>& rooms);
    // Removes `s`; `notify` answers its own leave request.
    void Leave(ClientSession& s, bool notify);
    // Marks a room's entry as changed (players, flags, creation).
    void Changed(Room& room);
    // The room is about to be deleted.
    void Removed(Room& room);
    // The rooms other processes of the cluster hold, as last read: what changed goes out with
    // the next batch, and a room that is gone from it is announced removed.
    void SetRemote(const std::vector<proto::RoomEntry>& entries);
    // Sends the gathered changes when the interval has passed.
    void Flush(double now);

private:
    void SendList(const std::vector<proto::RoomEntry>& entries, ClientSession* only);

    RoomContext& ctx_;
    std::vector<ClientSession*> members_;
    std::vector<Room*> dirty_;
    std::vector<proto::RoomEntry> removed_;
    std::map<std::string, proto::RoomEntry> remote_;
    std::vector<proto::RoomEntry> remoteChanges_;
    double lastFlush_ = 0;
};

} // namespace sk::rooms
