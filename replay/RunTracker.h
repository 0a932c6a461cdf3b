#pragma once
// Follows one single-player run frame by frame, the same way while it is recorded and while it is
// played back: a hash of the runner's position in every frame, a coarse track for the ghost, and
// the result once the result screen has settled its payout.

#include <cstdint>
#include <string>
#include <vector>

#include "replay/ReplayRun.h"

namespace sk {
class World;
}

namespace skarvel {

class RunTracker {
public:
    // Starts afresh for a run of `level` begun at game time `start`.
    void Begin(const std::string& level, double start);
    // Reads the world after one frame. Returns true on the frame the result is known.
    bool AfterFrame(sk::World& world);

    bool finished() const { return finished_; }
    // The run left for the menu without a result (abandoned).
    bool abandoned() const { return abandoned_; }
    const std::string& resultLine() const { return line_; }
    bool won() const { return won_; }
    int stars() const { return stars_; }
    double seconds() const { return seconds_; }
    uint64_t positionHash() const { return hash_; }
    const std::vector<GhostSample>& ghost() const { return ghost_; }
    int frames() const { return frames_; }

private:
    std::string level_;
    double start_ = 0.0;
    double end_ = -1.0;
    double ghostStart_ = -1.0;   // the game time the runner first stood on the course
    uint64_t hash_ = 0;
    int frames_ = 0;
    bool sawLevel_ = false;
    bool finished_ = false;
    bool abandoned_ = false;
    bool won_ = false;
    int stars_ = 0;
    double seconds_ = 0.0;
    std::string line_;
    std::vector<GhostSample> ghost_;
};

}  // namespace skarvel
