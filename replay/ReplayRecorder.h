#pragma once
// Records every single-player run as it is played, by a person or the autopilot, window or
// headless: when a level is started it notes the save, the clock and the random generator, then
// keeps each frame's input until the result is settled, and files the run on the replay shelf
// (the level's last run, and its best when it beat it).
//
//   world.AddSystem<ReplayRecorder>(dataFolder, seed);   // after the Input system

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/Button.h"
#include "game/RunStartListener.h"
#include "replay/ReplayRun.h"
#include "replay/ReplayShelf.h"
#include "replay/RunTracker.h"

namespace skarvel {

// The path from the root by names ("Canvas/PanelPause/BtnHome"), as World::Find takes it.
std::string ObjectPath(const sk::GameObject& object);

class ReplayRecorder : public sk::WorldSystem, public RunStartListener, public sk::ButtonPressObserver {
public:
    // `ads`: the --ads mode of this launch ("" : the save's setting), kept with each run.
    ReplayRecorder(sk::World& world, std::string dataFolder, uint64_t seed, std::string ads = "");
    ~ReplayRecorder() override;

    void OnRunStarting(const std::string& level) override;
    void OnButtonPressed(sk::Button& button, bool byClick) override;
    void SampleInput(sk::World& world) override;
    void EndFrame(sk::World& world) override;

    // Called once a run is filed: the run, and whether it is the level's new best.
    std::function<void(const ReplayRun&, bool newBest)> onFiled;
    // What could not be written (the game goes on).
    std::function<void(const std::string&)> onError;

    bool recording() const { return recording_; }
    // The last run filed: its level, result and time, whether it became the best, the best it
    // was measured against (-1: none); `filed` counts the runs filed so far.
    struct Filed {
        int filed = 0;
        std::string level;
        bool won = false, newBest = false;
        double seconds = 0.0, previousBest = -1.0;
    };
    const Filed& lastFiled() const { return last_; }
    const std::string& dataFolder() const { return shelf_.dataFolder(); }
    const ReplayShelf& shelf() const { return shelf_; }

private:
    void Finish();

    sk::World& world_;
    ReplayShelf shelf_;
    uint64_t seed_;
    std::string ads_;
    std::vector<std::string> presses_;   // called presses since the last frame was recorded
    bool advertShown_ = false;   // an advert was on screen when the last frame ended
    ReplayRun run_;
    Filed last_;
    RunTracker tracker_;
    bool recording_ = false;
    uint64_t startFrame_ = 0;
    // The clock and generator as the last frame left them: where a level started between frames,
    // or at the start of the frame it was started in.
    sk::World::ClockState clock_;
    uint32_t random_[4] = {0, 0, 0, 0};
};

}  // namespace skarvel
