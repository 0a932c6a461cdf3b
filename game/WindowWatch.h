#pragma once
// What the game does when its window tells it something (WindowEvents, once the windowed host
// provides them): losing the focus or being minimised pauses a running level with its pause panel
// and flushes the save, as a quit does; the close button pauses too and asks "Quit Skarvel?", and a
// second press while it asks ends the game. A world system: it signs in to the window's events at
// the first frame they exist, and out when the world goes.

#include <cstdint>

#include "engine/core/WorldSystem.h"

namespace sk {
class World;
struct WindowEvents;
}  // namespace sk

namespace skarvel {

class WindowWatch : public sk::WorldSystem {
public:
    explicit WindowWatch(sk::World& world) : world_(world) {}
    ~WindowWatch() override;

    void FocusChanged(bool focused);
    void CloseAsked();

    void SampleInput(sk::World&) override;

private:
    void PauseLevel();

    sk::World& world_;
    sk::WindowEvents* events_ = nullptr;
    uint64_t focusId_ = 0, quitId_ = 0;
};

}  // namespace skarvel
