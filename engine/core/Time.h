#pragma once
// The frame loop's clock, read by every component through `time()`.

#include <cstdint>

namespace sk {

struct Time {
    float deltaTime = 0.0f;          // scaled seconds of this frame (fixedDeltaTime inside FixedUpdate)
    float unscaledDeltaTime = 0.0f;  // wall seconds of this frame
    float smoothDeltaTime = 0.0f;    // deltaTime smoothed over recent frames
    float fixedDeltaTime = 0.02f;    // the physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's scaled time
    double time = 0.0;               // scaled seconds since start, at the beginning of this frame
    double unscaledTime = 0.0;       // wall seconds since start
    double fixedTime = 0.0;          // scaled time of the last fixed step
    uint64_t frameCount = 0;         // frames started so far
    bool inFixedStep = false;

    float timeScale() const { return timeScale_; }
    // Takes effect from the next frame. Negative values count as 0.
    void SetTimeScale(float s) { pendingTimeScale_ = s < 0.0f ? 0.0f : s; }

private:
    friend class World;
    float timeScale_ = 1.0f;
    float pendingTimeScale_ = 1.0f;
};

}  // namespace sk
