/*
 * Drives every opened SDL game controller at once through ForEachOpenPad, which looks the pads up
 * afresh on each call, so pads plugged in or removed between calls need no bookkeeping here.
 */
#include "services/GamepadRumble.h"

#include <algorithm>

#include <SDL.h>

namespace skarvel {

namespace {

// Calls `fn` with each game controller the app has opened.
template <class Fn>
int ForEachOpenPad(Fn&& fn) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return 0;
    int n = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // SDL returns null for a controller that is connected but not opened, so such a pad is
        // neither called nor counted.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) {
            fn(pad);
            ++n;
        }
    }
    return n;
}

}  // namespace

void GamepadRumble::Rumble(float strength, int milliseconds) {
    // Strength is clamped before scaling, so the value fits 16 bits: 0.5 gives 32767, and 1.0 or
    // more gives 65535. Both motors get the same level.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    const auto ms = static_cast<Uint32>(std::max(0, milliseconds));
    ForEachOpenPad([&](SDL_GameController* pad) { SDL_GameControllerRumble(pad, level, level, ms); });
}

void GamepadRumble::Stop() {
    ForEachOpenPad([](SDL_GameController* pad) { SDL_GameControllerRumble(pad, 0, 0, 0); });
}

bool GamepadRumble::Present() const {
    return ForEachOpenPad([](SDL_GameController*) {}) > 0;
}

}  // namespace skarvel
