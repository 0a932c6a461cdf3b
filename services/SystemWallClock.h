#pragma once
// The machine's own clock and time zone.

#include "services/WallClock.h"

namespace skarvel {

class SystemWallClock : public WallClock {
public:
    WallTime Now() const override { return std::chrono::system_clock::now(); }
    std::chrono::seconds UtcOffset(WallTime t) const override;
    // The one instance used when a world provides no clock.
    static SystemWallClock& Instance();
};

}  // namespace skarvel
