#include "engine/render/FrameLimiter.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace sk {

namespace {
constexpr double kOnTime = 0.001;   // seconds past the deadline that still count as on time
}  // namespace

FrameLimiter::FrameLimiter(double fps, Clock clock, Sleeper sleeper)
    : fps_(fps), clock_(std::move(clock)), sleep_(std::move(sleeper)) {
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
    }
    if (!sleep_) sleep_ = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
}

void FrameLimiter::SetRate(double fps) {
    fps_ = fps;
    Reset();
}

void FrameLimiter::Reset() {
    next_ = -1.0;
    last_ = -1.0;
}

double FrameLimiter::Skip() {
    next_ = -1.0;
    return Lap(clock_());
}

double FrameLimiter::Wait() {
    double now = clock_();
    if (fps_ > 0.0) {
        const double period = 1.0 / fps_;
        if (next_ < 0.0) next_ = now + period;
        // Sleep most of the way, then in short naps for the last stretch (OS sleeps overshoot).
        while (now < next_) {
            const double left = next_ - now;
            sleep_(left > 0.002 ? left - 0.0015 : std::min(left, 0.0002));
            now = clock_();
        }
        // On time (within a sleep's overshoot): keep the schedule, so the average stays at the rate.
        // Late: the next frame is due a whole period from now. Keeping the old schedule would make
        // the next frame short to catch up, and an uneven pace shows more than a slow one.
        if (catchUp_) {
            next_ += period;
            if (now > next_) next_ = now + period;
        } else {
            next_ = now - next_ > kOnTime ? now + period : next_ + period;
        }
    }
    return Lap(now);
}

double FrameLimiter::Lap(double now) {
    const double dt = last_ < 0.0 ? (fps_ > 0.0 ? 1.0 / fps_ : 0.0) : now - last_;
    last_ = now;
    return dt;
}

}  // namespace sk
