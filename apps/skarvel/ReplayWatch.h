#pragma once
// Watching a recorded run in the window: Space pauses, 1 / 2 / 4 play at that speed, C switches
// between the level's own camera, a high view and a side view, Escape leaves. The keys are read
// straight from the keyboard, so they answer while the run is paused and never reach the run.

#include "engine/core/Object.h"

namespace sk {
class World;
class GameObject;
}  // namespace sk

namespace skarvel {

class ReplayPlayer;

class ReplayWatch {
public:
    explicit ReplayWatch(ReplayPlayer& player) : player_(player) {}

    // One window frame: steps the run 0, 1, 2 or 4 frames; false when it is over or left.
    bool Frame(sk::World& world, double dt);

    bool paused() const { return paused_; }
    int speed() const { return speed_; }

private:
    void Keys();
    void PlaceCamera(sk::World& world);

    ReplayPlayer& player_;
    bool paused_ = false;
    bool leave_ = false;
    int speed_ = 1;
    int view_ = 0;   // 0: the level's camera, 1: high, 2: side
    bool held_[6] = {};
    sk::Ref<sk::GameObject> camera_;
    double lingered_ = 0.0;
};

}  // namespace skarvel
