#pragma once
// Where input comes from: the window's devices, or a script (tests, the autopilot). The Input
// service asks each source once a frame, at the frame's start, for what it saw since the last time.

#include "engine/input/InputFrame.h"

namespace sk {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Adds what the source saw since the last sample to `frame`, then starts a new sample.
    virtual void Sample(InputFrame& frame) = 0;
};

// Replaces the whole merged report of a frame after every source was read (a recorded run played
// back): the sources are still sampled, so live devices keep their state, but the frame reads only
// what the override gives. It sees the live report first.
class InputOverride {
public:
    virtual ~InputOverride() = default;
    virtual void Override(InputFrame& frame) = 0;
};

}  // namespace sk
