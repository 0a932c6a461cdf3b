#pragma once
// The wall clock the stand-in packages read: real time that keeps going while the app is closed
// (countdowns and calendar days), injectable so tests can jump hours and days.

#include <chrono>
#include <cstdint>

namespace sk {
class World;
}

namespace skarvel {

using WallTime = std::chrono::system_clock::time_point;
using Millis = std::chrono::milliseconds;

class WallClock {
public:
    virtual ~WallClock() = default;
    // The current time.
    virtual WallTime Now() const = 0;
    // Seconds to add to UTC for the local calendar at `t` (time zone and daylight saving).
    virtual std::chrono::seconds UtcOffset(WallTime t) const = 0;
    // The local calendar day of `t`, counted in days since 1970-01-01.
    int64_t LocalDay(WallTime t) const;
};

// The clock a world's stand-ins use: the one given with world.Provide<WallClock>, else the system's.
WallClock& ClockOf(const sk::World& world);

// Milliseconds since 1970 (what the settings store keeps) and back.
int64_t ToEpochMillis(WallTime t);
WallTime FromEpochMillis(int64_t ms);

}  // namespace skarvel
