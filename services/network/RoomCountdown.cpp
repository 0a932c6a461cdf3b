/*
 * Works out the time left from the clock value passed in, so skipped frames cause no drift.
 */
#include "services/network/RoomCountdown.h"

#include <cstdio>

namespace sk::net {

namespace {
constexpr const char* kFormat = "Game starts in {0} seconds";
}

bool RoomCountdown::Update(double now) {
    if (!running_ || Remaining(now) > 0) return false;
    // Cleared before reporting, so later calls return false until Start() runs again.
    running_ = false;
    return true;
}

std::string RoomCountdown::Text(double now) const {
    if (!running_) return {};
    const double left = Remaining(now);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", left > 0 ? left : 0.0);
    std::string text = kFormat;
    text.replace(text.find("{0}"), 3, seconds);
    return text;
}

} // namespace sk::net
