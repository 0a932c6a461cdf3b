/*
 * Keeps lobby members' room lists current. Join sends a complete list, while later changes gather
 * in dirty_, removed_ and remoteChanges_ until Flush merges them into one update. The dirty and
 * listed flags on each Room say whether it is already queued and whether lobbies have been told of
 * it. dirty_ holds plain pointers, so Removed must be called before a room is deleted.
 */
#include "server/Lobby.h"

#include <algorithm>

namespace sk::rooms {

namespace {
// A list of 600 entries goes out as 256, 256 and 88.
constexpr size_t kEntriesPerMessage = 256;
}

void Lobby::Join(ClientSession& s, const std::vector<Room*>& rooms) {
    // Joining again adds no second membership but does send the list afresh.
    if (!s.inLobby) {
        s.inLobby = true;
        members_.push_back(&s);
    }
    ctx_.out.Send(s, proto::s2c::LobbyJoined{});
    std::vector<proto::RoomEntry> entries;
    for (Room* r : rooms) {
        if (!r->visible) continue;
        entries.push_back(r->Entry());
        r->listed = true;
    }
    for (const auto& [name, e] : remote_)
        if (e.visible) entries.push_back(e);
    SendList(entries, &s);
}

void Lobby::Leave(ClientSession& s, bool notify) {
    if (s.inLobby) {
        s.inLobby = false;
        std::erase(members_, &s);
    }
    if (notify) ctx_.out.Send(s, proto::s2c::LobbyLeft{});
}

void Lobby::Changed(Room& room) {
    if (!room.dirty) {
        room.dirty = true;
        dirty_.push_back(&room);
    }
}

void Lobby::Removed(Room& room) {
    if (room.dirty) std::erase(dirty_, &room);
    // The entry is copied now because the room will be gone by the next flush. A room that was
    // never listed goes unannounced.
    if (room.listed) removed_.push_back(room.Entry(true));
}

void Lobby::SetRemote(const std::vector<proto::RoomEntry>& entries) {
    std::map<std::string, proto::RoomEntry> next;
    for (const proto::RoomEntry& e : entries) {
        auto old = remote_.find(e.name);
        const bool known = old != remote_.end();
        const bool same = known && old->second.open == e.open && old->second.visible == e.visible &&
                          old->second.playerCount == e.playerCount && old->second.maxPlayers == e.maxPlayers;
        // A room hidden both before and now is not mentioned; one that turns hidden is sent once
        // so lobbies can drop it.
        if (!same && (e.visible || (known && old->second.visible))) remoteChanges_.push_back(e);
        next.emplace(e.name, e);
    }
    for (const auto& [name, e] : remote_) {
        if (next.contains(name) || !e.visible) continue;
        proto::RoomEntry gone = e;
        gone.removed = true;
        remoteChanges_.push_back(gone);
    }
    remote_ = std::move(next);
}

void Lobby::Flush(double now) {
    // lastFlush_ moves only when there are changes, so the first change after a quiet spell goes
    // out on the next call.
    if (now - lastFlush_ < ctx_.settings.lobbyInterval || (dirty_.empty() && removed_.empty() && remoteChanges_.empty()))
        return;
    lastFlush_ = now;
    // Removals come first: if a room is deleted and its name reused between flushes, the new entry
    // follows the removal.
    std::vector<proto::RoomEntry> entries = std::move(removed_);
    removed_.clear();
    entries.insert(entries.end(), remoteChanges_.begin(), remoteChanges_.end());
    remoteChanges_.clear();
    for (Room* r : dirty_) {
        r->dirty = false;
        // A room that turns hidden is sent once, hidden, so lobbies drop it; after that it is
        // not mentioned until it shows itself again.
        if (r->visible || r->listed) entries.push_back(r->Entry());
        r->listed = r->visible;
    }
    dirty_.clear();
    // With nobody in the lobby the changes are let go, since a later joiner gets the complete
    // list.
    if (!entries.empty() && !members_.empty()) SendList(entries, nullptr);
}

void Lobby::SendList(const std::vector<proto::RoomEntry>& entries, ClientSession* only) {
    // A joiner always gets one list, even an empty one; later updates go in bounded chunks.
    size_t at = 0;
    do {
        proto::s2c::RoomList list;
        const size_t end = std::min(entries.size(), at + kEntriesPerMessage);
        list.rooms.assign(entries.begin() + static_cast<std::ptrdiff_t>(at),
                          entries.begin() + static_cast<std::ptrdiff_t>(end));
        if (only) ctx_.out.Send(*only, list);
        else ctx_.out.SendToAll(members_, list);
        at = end;
    } while (at < entries.size());
}

} // namespace sk::rooms
