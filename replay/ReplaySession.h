#pragma once
// A fresh game built to watch one recorded run: the run's save copied into a store in memory (so
// watching spends no attempt, pays nothing and keeps nothing), the game bootstrapped on it as a
// launch would, the menu brought up, and the run's start pressed.
//
//   ReplaySession session(run, {assetsRoot});
//   if (!session.Start(error)) ...;
//   session.RunToEnd();                 // headless; a window steps session.player() itself
//   session.player().Matches();

#include <memory>
#include <optional>
#include <string>

#include "engine/store/SettingsStore.h"
#include "replay/ReplayRun.h"
#include "services/ads/AdsMode.h"

namespace sk {
class World;
}

namespace skarvel {

class GameBootstrap;
class ReplayPlayer;

struct ReplaySessionOptions {
    std::string assetsRoot;
    bool headless = true;
    std::optional<AdsMode> ads;   // as the run was played with (--ads), else the save's setting
};

class ReplaySession {
public:
    ReplaySession(ReplayRun run, ReplaySessionOptions options);
    ~ReplaySession();

    // The copy of the run's save (open it in a window before Start, for the window's settings).
    sk::SettingsStore& store() { return store_; }
    // Builds the game and presses the run's start; false with `error` when it cannot be played.
    bool Start(std::string& error);
    // Steps every frame of the run and the result's settling, headless.
    void RunToEnd();

    sk::World& world();
    ReplayPlayer& player() { return *player_; }

private:
    ReplayRun run_;
    ReplaySessionOptions options_;
    sk::SettingsStore store_;
    std::unique_ptr<GameBootstrap> game_;
    ReplayPlayer* player_ = nullptr;
};

}  // namespace skarvel
