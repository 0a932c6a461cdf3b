/*
 * Takes the zone offset for the given moment, not for now, so times across a daylight-saving
 * change get their own offset.
 */
#include "services/SystemWallClock.h"

#include <ctime>

namespace skarvel {

std::chrono::seconds SystemWallClock::UtcOffset(WallTime t) const {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

SystemWallClock& SystemWallClock::Instance() {
    static SystemWallClock clock;
    return clock;
}

}  // namespace skarvel
