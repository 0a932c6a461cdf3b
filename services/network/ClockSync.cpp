/*
 * Keeps the latest round-trip probes in a ring and takes the clock offset from the fastest one.
 */
#include "services/network/ClockSync.h"

namespace sk::net {

void ClockSync::Reset() {
    count_ = next_ = 0;
    offset_ = 0;
    bestRtt_ = -1;
}

void ClockSync::Greeted(double serverTime, double localNow) {
    // Ignored once a probe has been measured, since that is the better estimate.
    if (count_ == 0) offset_ = serverTime - localNow;
}

void ClockSync::Sample(double sentLocal, double serverTime, double receivedLocal) {
    const double rtt = receivedLocal - sentLocal;
    if (rtt < 0) return;
    // The server read its clock about halfway through the trip.
    probes_[next_] = {rtt, serverTime + rtt / 2 - receivedLocal};
    next_ = (next_ + 1) % kWindow;
    if (count_ < kWindow) ++count_;
    const Probe* best = &probes_[0];
    for (size_t i = 1; i < count_; ++i)
        if (probes_[i].rtt < best->rtt) best = &probes_[i];
    offset_ = best->offset;
    bestRtt_ = best->rtt;
}

} // namespace sk::net
