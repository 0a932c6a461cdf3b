#pragma once
// Paces the windowed frame loop at a steady rate (60 frames per second) on top of vsync, whatever
// the display's refresh rate: several game rules count frames, so they must come at the same pace
// everywhere. A frame that runs late moves the schedule on instead of being caught up by a short
// frame or a burst of them.

#include <functional>

namespace sk {

class FrameLimiter {
public:
    using Clock = std::function<double()>;          // seconds, monotonic
    using Sleeper = std::function<void(double)>;    // sleeps about that many seconds

    // 0 fps turns pacing off. The clock and sleeper default to the steady clock and the OS sleep.
    explicit FrameLimiter(double fps = 60.0, Clock clock = {}, Sleeper sleeper = {});

    // Waits until the next frame is due; returns the seconds since the previous Wait returned.
    double Wait();
    // Returns the seconds since the previous Wait or Skip without waiting, and starts the schedule
    // afresh: for frames that only carry work (a scene load), which no one should wait for.
    double Skip();
    // Starts the schedule afresh from now (after a pause, a load, a focus loss).
    void Reset();
    void SetRate(double fps);
    // Keeps to the wall clock instead: a late frame is made up by the next one being shorter (up to
    // a period behind). For a loop whose clock is real time shared with others (a networked race).
    void SetCatchUp(bool on) { catchUp_ = on; }
    double rate() const { return fps_; }

private:
    // The seconds since the previous frame, which ends now.
    double Lap(double now);

    double fps_;
    bool catchUp_ = false;
    Clock clock_;
    Sleeper sleep_;
    double next_ = -1.0;
    double last_ = -1.0;
};

}  // namespace sk
