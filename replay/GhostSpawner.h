#pragma once
// Puts the ghost of the level's best run (or of a run given with --ghost) beside the player once
// the player's runner is on the course, unless the player switched ghosts off ("GhostOff" = 1).

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "replay/ReplayRun.h"
#include "replay/ReplayShelf.h"

namespace skarvel {

class GhostSpawner : public sk::WorldSystem {
public:
    static constexpr const char* kGhostOffKey = "GhostOff";

    GhostSpawner(std::string dataFolder, std::optional<ReplayRun> forced = std::nullopt);

    void EndFrame(sk::World& world) override;

    // Ghosts put on the course so far.
    int spawned() const { return spawned_; }

private:
    ReplayShelf shelf_;
    std::optional<ReplayRun> forced_;
    sk::Ref<sk::GameObject> ghost_;
    bool inLevel_ = false;
    bool done_ = false;   // this level's ghost was placed, or there is none
    int spawned_ = 0;
};

}  // namespace skarvel
