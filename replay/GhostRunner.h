#pragma once
// A see-through runner that runs the level's best run beside the player: it follows the best run's
// recorded track frame for frame from the moment the player's runner appears, and has no collider,
// so it touches no pickup, hazard or runner.

#include <vector>

#include "engine/core/Component.h"
#include "replay/ReplayRun.h"

namespace skarvel {

class GhostRunner : public sk::Component {
public:
    std::vector<GhostSample> track;   // every kGhostPeriod seconds of the best run

    // Builds the see-through body under this object.
    void Awake() override;
    void Update() override;

    // Where the ghost stands `seconds` into the run (the track's end once it is over).
    static GhostSample At(const std::vector<GhostSample>& track, double seconds);

private:
    double elapsed_ = 0.0;
};

}  // namespace skarvel
