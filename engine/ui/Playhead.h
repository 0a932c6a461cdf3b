#pragma once
// The clock of one timed UI effect (a tween, a panel animation, a transition, a colour fade).
// Like a scaled wait, it counts from the end of the frame that started it: started during frame
// N (or between frames N and N+1) it first advances in frame N+1, so an effect of d seconds
// ends exactly d / frameTime frames later. UI effects run on unscaled time unless asked, so a
// paused game (time scale 0) still animates its menus.

#include <algorithm>
#include <cstdint>

#include "engine/core/World.h"

namespace sk {

struct Playhead {
    double elapsed = 0.0;     // seconds since the effect began (negative during a delay)
    double duration = 0.0;
    bool unscaled = true;
    bool running = false;
    uint64_t skipFrame = 0;   // the frame that started it (it does not advance in that frame)

    // Starts (or restarts) at 0 after `delay` seconds.
    void Start(const World& world, float seconds, float delay = 0.0f) {
        elapsed = -std::max(0.0, static_cast<double>(delay));
        duration = std::max(0.0f, seconds);
        running = true;
        skipFrame = world.inFrame() ? world.time().frameCount : 0;
    }
    void Stop() { running = false; }
    // Advances by this frame's time (unscaled or scaled); false when it did not move this frame.
    bool Advance(const Time& time) {
        if (!running || time.frameCount == skipFrame) return false;
        elapsed += unscaled ? time.unscaledDeltaTime : time.deltaTime;
        return true;
    }
    bool finished() const { return elapsed + 1e-6 >= duration; }
    bool delaying() const { return elapsed < 0.0; }
    // Linear progress 0..1 (1 for a zero duration).
    float progress() const {
        if (duration <= 0.0) return elapsed >= 0.0 ? 1.0f : 0.0f;
        return finished() ? 1.0f : static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
    }
};

}  // namespace sk
