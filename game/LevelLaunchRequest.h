#pragma once
// Starting a level from the command line (`skarvel --play A3`): once the menu is up, the solo
// selection is opened and the level's own tile is pressed, so everything a player's press does
// happens (the attempt is spent, the furthest-level rule applies). A name that is no level, a
// level still locked or a start without attempts is refused before anything is spent.

#include <string>

namespace sk {
class World;
}

namespace skarvel {

class LevelLaunchRequest {
public:
    enum class Outcome {
        Started,      // the tile was pressed
        Unknown,      // no level has that name
        Locked,       // the level is past the furthest unlocked one
        NoAttempts,   // the stock is empty: a press would only be refused
        NoMenu,       // the world has no menu with a game state and a selection
    };

    explicit LevelLaunchRequest(std::string level) : level_(std::move(level)) {}

    // Presses the level's tile in the world's menu; `message` says why when it did not.
    Outcome Start(sk::World& world, std::string& message) const;

private:
    std::string level_;
};

}  // namespace skarvel
