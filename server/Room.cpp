/*
 * Looks up members by actor number, prunes the buffered calls, and copies room and member state
 * into the entries sent to clients.
 */
#include "server/Room.h"

#include <algorithm>

namespace sk::rooms {

bool Room::HasActor(int32_t actor) const {
    return std::any_of(members.begin(), members.end(), [actor](const ClientSession* m) { return m->actor == actor; });
}

proto::RoomEntry Room::Entry(bool removed) const {
    proto::RoomEntry e;
    e.name = name;
    e.open = open;
    e.visible = visible;
    e.removed = removed;
    // Sent as one byte, like maxPlayers, so it can state at most 255 members.
    e.playerCount = static_cast<uint8_t>(members.size());
    e.maxPlayers = maxPlayers;
    return e;
}

void Room::DropBufferedOfSender(int32_t actor) {
    std::erase_if(buffered, [actor](const BufferedCall& c) { return c.sender == actor; });
}

// Calls made with view id 0 belong to no object, so they go only with their sender.
void Room::DropBufferedOfObject(int32_t viewId) {
    std::erase_if(buffered, [viewId](const BufferedCall& c) { return c.viewId == viewId; });
}

proto::PlayerEntry PlayerEntryOf(const ClientSession& s) {
    proto::PlayerEntry e;
    e.actor = s.actor;
    e.nickname = s.nickname;
    e.userId = s.userId;
    e.props = ToList(s.props);
    return e;
}

proto::PropList ToList(const PropMap& props) {
    proto::PropList out;
    out.reserve(props.size());
    // The map iterates in key order, so the list comes out sorted by key.
    for (const auto& [k, v] : props) out.push_back({k, v});
    return out;
}

} // namespace sk::rooms
