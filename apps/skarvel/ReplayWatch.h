#pragma once
// Watching a recorded run in the window: Space pauses, 1 / 2 / 4 play at that speed, C switches
// between the level's own camera, a high view and a side view, Escape leaves. The keys are read
// from the window's own events, so they answer while the run is paused and never reach the run.

#include <vector>

#include "engine/core/Object.h"

union SDL_Event;

namespace sk {
class World;
class GameObject;
class Text;
}  // namespace sk

namespace skarvel {

class ReplayPlayer;

class ReplayWatch {
public:
    explicit ReplayWatch(ReplayPlayer& player);
    ~ReplayWatch();
    ReplayWatch(const ReplayWatch&) = delete;
    ReplayWatch& operator=(const ReplayWatch&) = delete;

    // One window frame: steps the run 0, 1, 2 or 4 frames; false when it is over or left.
    bool Frame(sk::World& world, double dt);

    bool paused() const { return paused_; }
    int speed() const { return speed_; }

private:
    void Keys();
    static int OnEvent(void* self, SDL_Event* event);
    void PlaceCamera(sk::World& world);
    // The strip that says a replay is playing, at what speed, and which keys do what.
    void ShowStrip(sk::World& world);

    ReplayPlayer& player_;
    bool paused_ = false;
    bool leave_ = false;
    int speed_ = 1;
    int view_ = 0;   // 0: the level's camera, 1: high, 2: side
    std::vector<int> pressed_;   // key presses seen since the last frame (SDL scancodes)
    sk::Ref<sk::GameObject> camera_;
    sk::Ref<sk::Text> strip_;
    double lingered_ = 0.0;
};

}  // namespace skarvel
