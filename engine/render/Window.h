#pragma once
// The game's desktop window: SDL2 with an OpenGL 3.3 core context (libepoxy loads the functions),
// resizable, vsync on, F11 (or SetFullscreen, from a setting) switches desktop fullscreen. Its
// events feed the engine's input (keys, mouse, wheel, text, touch, gamepads as they come and go),
// and focus, quit and size changes go to WindowEvents.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/WindowEvents.h"

namespace sk {

class DeviceInput;

struct WindowOptions {
    std::string title = "Skarvel";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool visible = true;
    int minWidth = 0, minHeight = 0;   // the smallest size a player may drag it to (0: none)
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its GL context; false with the reason. Without a display the reason
    // says so (the caller names --headless).
    bool Open(const WindowOptions& options, std::string& error);
    bool isOpen() const;
    // Whether opening failed because there is no display at all.
    bool noDisplay() const { return noDisplay_; }

    // Handles every pending event: input goes to `device` (may be null), F11 toggles fullscreen,
    // focus / quit / size go to `events` (may be null).
    void PollEvents(DeviceInput* device, WindowEvents* events);
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // The game took the close request (it asks the player first): the window stays open.
    void CancelQuit() { quit_ = false; }

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Called after F11 switched the mode (to remember it as a setting).
    std::function<void(bool)> onFullscreenToggled;

    void SetVsync(bool on);
    // Holds the desktop's screen saver and display sleep off (true) or lets them run (false).
    void SetKeepAwake(bool on);
    // The picture's size in pixels (can differ from the window's size in screen points).
    glm::ivec2 drawableSize() const;
    void Swap();

private:
    struct Impl;
    void OpenPad(int deviceIndex, DeviceInput* device);
    glm::vec2 ToPixels(float x, float y) const;

    std::unique_ptr<Impl> impl_;
    bool noDisplay_ = false;
    bool quit_ = false;
    bool fullscreen_ = false;
};

}  // namespace sk
