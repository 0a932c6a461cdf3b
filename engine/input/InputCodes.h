#pragma once
// Device-independent codes for keys, mouse buttons and gamepad controls. The window layer
// translates its own (SDL) codes into these; nothing here knows about SDL.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sk {

enum class Key : uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, Backquote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus,
    Count
};

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2, Count };

// Face buttons by position (South is the bottom one: "A" on most pads).
enum class GamepadButton : uint8_t {
    South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

// Sticks in -1..1 with x growing rightwards and y growing downwards (as pads report them);
// triggers in 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Lower-case names: "a", "space", "left", "left shift", "escape", "f1", "[1]" for keypad 1...
std::string_view KeyName(Key k);
// The key of a name (case-insensitive), or nullopt.
std::optional<Key> KeyFromName(std::string_view name);
// "south", "east", "start", "left shoulder", "dpad up"...
std::string_view GamepadButtonName(GamepadButton b);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

// Translations of the window layer's codes. Keyboard scancodes are the USB HID usage numbers
// (SDL's scancodes use the same numbers); game controller buttons and axes are numbered as in
// SDL's game controller API (A/B/X/Y = South/East/West/North). Unknown codes give nullopt.
std::optional<Key> KeyFromScancode(int scancode);
std::optional<GamepadButton> GamepadButtonFromIndex(int index);
std::optional<GamepadAxis> GamepadAxisFromIndex(int index);

}  // namespace sk
