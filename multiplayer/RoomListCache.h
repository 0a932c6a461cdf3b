#pragma once
// The lobby's open rooms by name, as the room list updates leave them. Kept both by the
// connection manager (the whole list arrives while the menu is still up) and by the lobby screen.

#include <map>
#include <string>
#include <vector>

#include "services/network/NetworkTypes.h"

namespace skarvel {

using RoomListCache = std::map<std::string, sk::net::RoomInfo>;

// Applies one update: a room closed, hidden or removed leaves the cache, any other is stored.
void MergeRoomListUpdate(RoomListCache& cache, const std::vector<sk::net::RoomInfo>& rooms);

} // namespace skarvel
