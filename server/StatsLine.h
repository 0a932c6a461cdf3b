#pragma once
// The operator's view of a running server: one line a second on stderr.

#include <atomic>

#include "server/ServerStats.h"

namespace sk::rooms {

// Prints "stats: ..." every second until `done` is set; runs on a thread of its own.
void PrintStatsEverySecond(const ServerStats& stats, const std::atomic<bool>& done);

} // namespace sk::rooms
