/*
 * Runs one SDL2 window with its OpenGL context and turns SDL's event queue into calls on the
 * engine's input and window signals. Open starts the subsystems, then creates the window and the
 * context in that order, and the destructor undoes whatever part of it was reached. After that,
 * PollEvents drains the queue, converting positions to drawable pixels on the way, and Swap shows
 * the finished picture. Impl holds the SDL handles, while the fullscreen and quit state lives in
 * Window itself. Gamepads are opened and closed as their events arrive and are known by their
 * joystick instance id.
 */
#include "engine/render/Window.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#endif
#include <epoxy/gl.h>

#include "engine/input/DeviceInput.h"
#include "engine/input/InputCodes.h"

namespace sk {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build only: the GL driver keeps a few allocations until the display closes and is
// unloaded then, so the leak check at exit sees them in an unnamed module that no suppression can
// match. Kept loaded, it is named, and tests/sanitizer/lsan.supp leaves it out.
void KeepGlDriverLoaded() {
    // Visits each module loaded at this moment, so it has to run after the context has brought the
    // driver in. Returning 0 keeps the walk going.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NOLOAD loads nothing new; it finds the module already in memory, and
            // RTLD_NODELETE then pins it there until the process ends.
            if (name.find("/dri/") != std::string::npos || name.find("libgallium") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif

}  // namespace

// The two flags record which subsystems really started, so that the destructor quits just those.
// `mouse` is in drawable pixels, not window points.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoUp = false;
    bool padsUp = false;
    // Keyed by instance id, which stays with a pad while it is connected; a device index can shift
    // as others come and go.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    glm::vec2 mouse{0.0f};
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

// Undoes Open backwards: pads close before their subsystem quits, and the context goes before the
// window and the window before video. The checks let it run after an Open that stopped early, or
// none at all.
Window::~Window() {
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->padsUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (impl_->videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::isOpen() const { return impl_->window != nullptr; }

bool Window::Open(const WindowOptions& o, std::string& error) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing. One usable variable of the two is enough
    // to go on.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        noDisplay_ = true;
        error = "no display (DISPLAY is not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        noDisplay_ = true;
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    impl_->videoUp = true;
    // Pads are welcome, not required: a machine without them still plays.
    impl_->padsUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable may have more pixels than the window has points;
    // ToPixels bridges the two.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!o.visible) flags |= SDL_WINDOW_HIDDEN;
    impl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, o.width), std::max(1, o.height), flags);
    if (!impl_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (o.minWidth > 0 && o.minHeight > 0) SDL_SetWindowMinimumSize(impl_->window, o.minWidth, o.minHeight);
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        // Without a context the window is of no use; with the pointer cleared, isOpen says false
        // and the destructor does not destroy it twice.
        SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    KeepGlDriverLoaded();
    // Epoxy reports 10 * major + minor and needs a current context: 3.3 reads as 33, and 2.1 reads
    // as 21 and is printed as "2.1".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ")";
        return false;
    }
    // The swap interval belongs to the current context, so this cannot come earlier.
    SetVsync(o.vsync);
    if (o.fullscreen) SetFullscreen(true);
    return true;
}

void Window::SetVsync(bool on) {
    if (!impl_->window) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

// Uses the desktop's own resolution instead of switching the display mode. fullscreen_ changes
// only when SDL reports success, so it keeps telling the mode in force.
void Window::SetFullscreen(bool on) {
    if (!impl_->window || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

glm::ivec2 Window::drawableSize() const {
    if (!impl_->window) return {0, 0};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

void Window::Swap() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

// Scales window points to drawable pixels: with a window 1280 points wide and a drawable of 2560,
// x = 100 becomes 200. The lower bound of 1 avoids dividing by zero. The window must be open,
// which PollEvents has checked.
glm::vec2 Window::ToPixels(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    const glm::ivec2 d = drawableSize();
    return {x * static_cast<float>(d.x) / static_cast<float>(std::max(ww, 1)),
            y * static_cast<float>(d.y) / static_cast<float>(std::max(wh, 1))};
}

// Takes a device index, good only for opening, and from then on goes by the instance id, which
// later events carry.
void Window::OpenPad(int deviceIndex, DeviceInput* device) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (impl_->pads.count(id)) {   // already open (announced twice)
        // SDL counts how often a pad is opened, so this gives back the extra count and the first
        // handle stays usable.
        SDL_GameControllerClose(pad);
        return;
    }
    impl_->pads[id] = pad;
    if (device) device->GamepadConnected(id);
}

void Window::PollEvents(DeviceInput* device, WindowEvents* events) {
    if (!impl_->window) return;
    // The device hears of each loss, but the signal fires only on a change. If minimising brings
    // both a minimised and a focus-lost event, FocusLost is called twice and onFocusChanged once.
    auto focus = [&](bool on) {
        if (!on && device) device->FocusLost();
        if (events && events->focused != on) {
            events->focused = on;
            events->onFocusChanged.Emit(on);
        }
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Set before the signal goes out, so that a handler calling CancelQuit has the
                // last word.
                quit_ = true;
                if (events) events->onQuitRequested.Emit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED: focus(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: focus(true); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        // Asks for the drawable size because the event itself carries the size in
                        // window points.
                        const glm::ivec2 d = drawableSize();
                        if (device) device->Resize(glm::vec2(d));
                        if (events) events->onResized.Emit(d.x, d.y);
                        break;
                    }
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                // A held key repeats its down event; dropping the repeats gives the device one
                // KeyDown per press and keeps F11 from flickering between modes.
                if (down && e.key.repeat) break;
                if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                    SetFullscreen(!fullscreen_);
                    // Gets the mode in force after the attempt, which is the old one if SDL
                    // refused. F11 then goes on to the device like other keys.
                    if (onFullscreenToggled) onFullscreenToggled(fullscreen_);
                }
                if (device)
                    if (auto k = KeyFromScancode(static_cast<int>(e.key.keysym.scancode))) down ? device->KeyDown(*k) : device->KeyUp(*k);
                break;
            }
            case SDL_TEXTINPUT:
                if (device) device->Text(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;   // fingers are reported as fingers
                impl_->mouse = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                if (device) device->MouseMove(impl_->mouse);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                impl_->mouse = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                // Other buttons leave the switch at the last branch, so `b` has a value whenever
                // it is used. The stored position has been updated by then either way.
                MouseButton b;
                if (e.button.button == SDL_BUTTON_LEFT) b = MouseButton::Left;
                else if (e.button.button == SDL_BUTTON_RIGHT) b = MouseButton::Right;
                else if (e.button.button == SDL_BUTTON_MIDDLE) b = MouseButton::Middle;
                else break;
                if (device) device->MouseButton(b, down, impl_->mouse);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                if (device) {
                    // Undoes the system's reversed scrolling: a flipped y of 1 reaches the device
                    // as -1.
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    device->MouseWheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, so they are multiplied by
                // the drawable size directly: 0.5 across 1920 pixels is 960.
                const glm::ivec2 d = drawableSize();
                const glm::vec2 p{e.tfinger.x * static_cast<float>(d.x), e.tfinger.y * static_cast<float>(d.y)};
                const TouchAction action = e.type == SDL_FINGERDOWN ? TouchAction::Down
                                           : e.type == SDL_FINGERUP ? TouchAction::Up
                                                                    : TouchAction::Move;
                if (device) device->Touch(static_cast<int64_t>(e.tfinger.fingerId), action, p);
                break;
            }
            // Here `which` is a device index, while in the removal event below it is an instance
            // id.
            case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which, device); break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = impl_->pads.find(e.cdevice.which);
                // A pad that was never opened, or is already gone, has no entry and is passed
                // over.
                if (it == impl_->pads.end()) break;
                if (device) device->GamepadDisconnected(it->first);
                SDL_GameControllerClose(it->second);
                impl_->pads.erase(it);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (device)
                    if (auto b = GamepadButtonFromIndex(e.cbutton.button))
                        device->GamepadButton(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // SDL's axis runs from -32768 to 32767, so full negative divides to slightly below
                // -1 and is clamped.
                if (device)
                    if (auto a = GamepadAxisFromIndex(e.caxis.axis))
                        device->GamepadAxis(e.caxis.which, *a, std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
                break;
            default: break;
        }
    }
}

// The screen saver switch belongs to SDL's video subsystem rather than to this window, so the last
// call decides.
void Window::SetKeepAwake(bool on) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

}  // namespace sk
