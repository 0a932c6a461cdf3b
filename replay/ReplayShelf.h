#pragma once
// Where recorded runs are kept: a "replays" folder in the player's data folder with the last run
// and the best run of each level ("A1.last.skr", "A1.best.skr"). The best run is the quickest win,
// ties going to more stars; it only ever improves.

#include <optional>
#include <string>

#include "replay/ReplayRun.h"

namespace sk {
class World;
}

namespace skarvel {

class ReplayShelf {
public:
    explicit ReplayShelf(std::string dataFolder);
    // The shelf beside the world's save; none for a save kept only in memory (a replay, a test).
    static std::optional<ReplayShelf> Of(const sk::World& world);

    const std::string& dataFolder() const { return dataFolder_; }

    std::string LastPath(const std::string& level) const;
    std::string BestPath(const std::string& level) const;

    // Keeps `run` as the level's last run, and as its best when it beats the best kept. Returns
    // true when it became the new best; `error` says what could not be written.
    bool Keep(const ReplayRun& run, std::string& error);
    // Whether `run` would beat `best`.
    static bool Beats(const ReplayRun& run, const ReplayRun& best);

    // The best run of a level, when one is kept and readable.
    std::optional<ReplayRun> Best(const std::string& level) const;
    // The best run's time in game seconds (cached per level; -1 when none).
    double BestSeconds(const std::string& level) const;

private:
    std::string dataFolder_;
    std::string folder_;
};

}  // namespace skarvel
