#pragma once
// Per-client message budget over one-second windows: messages beyond the budget are dropped,
// and a client that keeps sending up to the disconnect mark within one window is dropped too.

#include <cstdint>

namespace sk::rooms {

class FloodGuard {
public:
    enum class Verdict { Accept, Drop, Disconnect };

    // Counts one message received at `now` (seconds) and says what to do with it.
    Verdict Count(double now, uint32_t budget, uint32_t disconnectAt) {
        if (now - windowStart_ >= 1.0) {
            windowStart_ = now;
            count_ = 0;
        }
        ++count_;
        if (count_ <= budget) return Verdict::Accept;
        return count_ >= disconnectAt ? Verdict::Disconnect : Verdict::Drop;
    }

private:
    double windowStart_ = -1e9;
    uint32_t count_ = 0;
};

} // namespace sk::rooms
