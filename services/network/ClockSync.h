#pragma once
// Estimates the server's clock from round trips: of the recent probes, the one that came back
// fastest says the most, since its answer was least delayed on either leg.

#include <array>
#include <cstddef>

namespace sk::net {

class ClockSync {
public:
    // Forgets every probe (a new connection).
    void Reset();
    // A first, rough estimate: the server's time as the greeting arrived.
    void Greeted(double serverTime, double localNow);
    // One probe sent at `sentLocal` answered with `serverTime`, back at `receivedLocal`.
    void Sample(double sentLocal, double serverTime, double receivedLocal);
    // The server's time at local time `localNow`.
    double ServerTime(double localNow) const { return localNow + offset_; }
    // Round trip of the best recent probe, in seconds; negative before any probe.
    double BestRoundTrip() const { return bestRtt_; }
    size_t Samples() const { return count_; }

private:
    struct Probe { double rtt = 0, offset = 0; };
    static constexpr size_t kWindow = 16;
    std::array<Probe, kWindow> probes_{};
    size_t count_ = 0, next_ = 0;
    double offset_ = 0, bestRtt_ = -1;
};

} // namespace sk::net
