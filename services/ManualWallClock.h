#pragma once
// A clock that only moves when told to (tests, replays): starts at a fixed date, UTC unless an
// offset is set.

#include "services/WallClock.h"

namespace skarvel {

class ManualWallClock : public WallClock {
public:
    // 2024-03-01 12:00:00 UTC: midday, so a few hours either way stay on the same day.
    static constexpr int64_t kDefaultStartMillis = 1709294400000;

    explicit ManualWallClock(WallTime start = FromEpochMillis(kDefaultStartMillis)) : now_(start) {}

    WallTime Now() const override { return now_; }
    std::chrono::seconds UtcOffset(WallTime) const override { return offset_; }

    // Moves the clock to `t` (backwards too: players change their device's date).
    void Set(WallTime t) { now_ = t; }
    // Moves the clock on by `d`.
    template <class Rep, class Period>
    void Advance(std::chrono::duration<Rep, Period> d) { now_ += std::chrono::duration_cast<Millis>(d); }
    void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }

private:
    WallTime now_;
    std::chrono::seconds offset_{0};
};

}  // namespace skarvel
