#pragma once
// Plays a recorded run again in a world built afresh: the save as it was (in memory, so watching
// changes nothing on disk), the clock and random generator put back, the level's tile pressed as
// it was, then the recorded input frame by frame. The same tracker as the recording follows the
// run, so the result line and the position hash can be compared with what was recorded.
//
//   ReplayRun run;  ReplayPlayer::Load("A1", dataFolder, run, error);
//   ReplayPlayer::RestoreSave(run, memoryStore);   // before the game is built on the store
//   auto& player = world.AddSystem<ReplayPlayer>(world, run);
//   player.Begin(error);                            // once the menu is up
//   float dt; while (player.NextFrame(dt)) world.Step(dt);

#include <functional>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputSource.h"
#include "replay/ReplayRun.h"
#include "replay/RunTracker.h"

namespace sk {
class World;
class SettingsStore;
class AssetLibrary;
}  // namespace sk

namespace skarvel {

class ReplayPlayer : public sk::WorldSystem, public sk::InputOverride {
public:
    ReplayPlayer(sk::World& world, ReplayRun run);
    ~ReplayPlayer() override;

    // A recording from a file, or a level's last run on the replay shelf of `dataFolder`.
    static bool Load(const std::string& fileOrLevel, const std::string& dataFolder, ReplayRun& run, std::string& error);
    // "" when the run can be played with these assets; else why not.
    static std::string Refusal(const ReplayRun& run, const sk::AssetLibrary& assets);
    // Writes the run's save into `store` (an in-memory one), with at least one attempt to start on.
    static void RestoreSave(const ReplayRun& run, sk::SettingsStore& store);

    // Puts the clock back and starts the level (or arms the start for the first frame).
    bool Begin(std::string& error);
    // The wall seconds of the next frame to step; false when the run is over.
    bool NextFrame(float& dt);

    void Override(sk::InputFrame& frame) override;
    void EndFrame(sk::World& world) override;

    // Live input seen while watching (the window's keys), before the recording replaces it.
    std::function<void(const sk::InputFrame&)> onLiveInput;

    bool finished() const { return tracker_.finished(); }
    const RunTracker& tracker() const { return tracker_; }
    const ReplayRun& run() const { return run_; }
    // The replayed run gave what was recorded: the same result line and the same positions.
    bool Matches() const;
    // Frames played of the recording so far.
    size_t framesPlayed() const { return next_; }

private:
    sk::World& world_;
    ReplayRun run_;
    RunTracker tracker_;
    size_t next_ = 0;        // the recorded frame the next NextFrame steps
    int grace_ = 0;          // idle frames stepped after the recording ran out
    bool pressPending_ = false;
    bool pressFrame_ = false;
    bool stepping_ = false;  // a frame of the recording is being stepped
    bool started_ = false;
    bool levelWoken_ = false;   // the level's scene woke with the recorded generator
    std::string error_;
};

}  // namespace skarvel
