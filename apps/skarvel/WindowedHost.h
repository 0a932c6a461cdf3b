#pragma once
// The windowed run of the game: a desktop window with the GL renderer, the devices feeding the
// input and the UI, paced at 60 frames per second. The save is flushed when the window loses
// the focus and when the game quits.
//
//   WindowedHost window(options);
//   if (!window.Open(store)) return 1;      // prints why (no display: names --headless)
//   ... build the world, load the first scene ...
//   return window.Run(world, store);        // until the window closes, or --frames N

#include <functional>
#include <memory>
#include <string>

#include "AppOptions.h"

namespace sk {
class World;
class SettingsStore;
}  // namespace sk

namespace skarvel {

class WindowedHost {
public:
    // The setting that remembers fullscreen (1) or windowed (0); F11 switches it.
    static constexpr const char* kFullscreenKey = "engine.fullscreen";

    // `dataFolder` keeps the drawn course surfaces between launches ("": drawn every launch).
    explicit WindowedHost(const AppOptions& options, std::string dataFolder = "");
    ~WindowedHost();
    WindowedHost(const WindowedHost&) = delete;
    WindowedHost& operator=(const WindowedHost&) = delete;

    // Opens the window as the settings say; false after printing one line saying why.
    bool Open(sk::SettingsStore& store);
    // Runs frames until the window is closed or --frames N have run, writes --screenshot FILE
    // from the last one, saves; returns the exit code.
    int Run(sk::World& world, sk::SettingsStore& store);

    // Steps the world for one window frame of `dt` wall seconds instead of one plain Step (a
    // replay: paused, sped up); false ends the run. Unset: world.Step(dt).
    std::function<bool(sk::World&, double dt)> stepper;

private:
    struct Impl;
    AppOptions options_;
    std::string dataFolder_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skarvel
