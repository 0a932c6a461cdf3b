/*
 * Turns wall times into local calendar days and epoch milliseconds, and finds the clock a world
 * reads.
 */
#include "services/WallClock.h"

#include "engine/core/World.h"
#include "services/SystemWallClock.h"

namespace skarvel {

int64_t WallClock::LocalDay(WallTime t) const {
    const int64_t local = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count() +
                          UtcOffset(t).count();
    // Integer division cuts toward zero, so one second before the epoch, -1, is first shifted to
    // -86400 and gives day -1 instead of 0.
    return local >= 0 ? local / 86400 : (local - 86399) / 86400;   // floor, also before 1970
}

WallClock& ClockOf(const sk::World& world) {
    if (auto* c = world.Get<WallClock>()) return *c;
    return SystemWallClock::Instance();
}

int64_t ToEpochMillis(WallTime t) { return std::chrono::duration_cast<Millis>(t.time_since_epoch()).count(); }

WallTime FromEpochMillis(int64_t ms) { return WallTime(std::chrono::duration_cast<WallTime::duration>(Millis(ms))); }

}  // namespace skarvel
