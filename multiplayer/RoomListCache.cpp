/*
 * Folds a room list update into the cache one entry at a time, so rooms the update omits stay
 * stored.
 */
#include "multiplayer/RoomListCache.h"

namespace skarvel {

void MergeRoomListUpdate(RoomListCache& cache, const std::vector<sk::net::RoomInfo>& rooms) {
    for (const sk::net::RoomInfo& info : rooms) {
        if (!info.isOpen || !info.isVisible || info.removedFromList)
            cache.erase(info.name);
        else
            cache[info.name] = info;
    }
}

} // namespace skarvel
