/*
 * Translates between input codes and their names, and from raw device numbers to those codes. Two
 * tables indexed by enum value serve both directions: the name functions index them, and the
 * reverse lookups scan them ignoring case. Number conversions check the range before casting, so
 * an unsupported number gives nullopt instead of an invalid enum value. Nothing here holds state
 * that changes.
 */
#include "engine/input/InputCodes.h"

#include <array>
#include <cctype>

namespace sk {

namespace {

// Entries must stand in the order of the Key enum, since the position is the code. The assertion
// below catches a missing entry but not two swapped ones. Saved bindings hold these names, so
// renaming one makes stored text that uses it fail to load.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "none",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "return", "escape", "tab", "backspace", "delete", "insert", "home", "end", "page up", "page down",
    "left", "right", "up", "down",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`",
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
    "enter", "[+]", "[-]",
};

// Follows the GamepadButton enum in the same way, but has no "none" entry: position 0 is a real
// button.
constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> kButtonNames = {
    "south", "east", "west", "north", "back", "guide", "start", "left stick", "right stick",
    "left shoulder", "right shoulder", "dpad up", "dpad down", "dpad left", "dpad right",
};

// Every code has a name (an initializer list one short would leave the last names empty).
static_assert(!kKeyNames.back().empty() && !kButtonNames.back().empty());

// Compares byte by byte without trimming, so "Page Up" matches "page up" but "pageup" doesn't.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The index of the match becomes the enum value; `first` skips leading entries that must not be
// found.
template <class E, size_t N>
std::optional<E> Lookup(const std::array<std::string_view, N>& names, std::string_view name, size_t first) {
    for (size_t i = first; i < names.size(); ++i)
        if (SameIgnoringCase(names[i], name)) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

// A code outside the table reads as "none" instead of indexing past the end.
std::string_view KeyName(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < kKeyNames.size() ? kKeyNames[i] : "none";
}

// Starts at 1 to skip "none", so a binding list containing that word is rejected as an unknown
// key.
std::optional<Key> KeyFromName(std::string_view name) { return Lookup<Key>(kKeyNames, name, 1); }

std::string_view GamepadButtonName(GamepadButton b) {
    const auto i = static_cast<size_t>(b);
    return i < kButtonNames.size() ? kButtonNames[i] : "";
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return Lookup<GamepadButton>(kButtonNames, name, 0);
}

// The ranges below rely on the enum keeping letters, digits 1 to 9, F1 to F12 and keypad 1 to 9
// consecutive. Codes without a match, such as 57 (Caps Lock), give nullopt.
std::optional<Key> KeyFromScancode(int code) {
    // USB HID keyboard usage page: letters 4..29, digits 30..39 (1..9 then 0), then the rest.
    if (code >= 4 && code <= 29) return static_cast<Key>(static_cast<int>(Key::A) + code - 4);
    // Code 32 gives Digit1 + 2, the 3 key. Zero follows 9 in the HID numbering but precedes 1 in
    // the name table, so it has its own case.
    if (code >= 30 && code <= 38) return static_cast<Key>(static_cast<int>(Key::Digit1) + code - 30);
    if (code >= 58 && code <= 69) return static_cast<Key>(static_cast<int>(Key::F1) + code - 58);
    // Code 97 gives Keypad1 + 8, the keypad 9; keypad zero is again a separate case.
    if (code >= 89 && code <= 97) return static_cast<Key>(static_cast<int>(Key::Keypad1) + code - 89);
    switch (code) {
        case 39: return Key::Digit0;
        case 40: return Key::Enter;
        case 41: return Key::Escape;
        case 42: return Key::Backspace;
        case 43: return Key::Tab;
        case 44: return Key::Space;
        case 45: return Key::Minus;
        case 46: return Key::Equals;
        case 47: return Key::LeftBracket;
        case 48: return Key::RightBracket;
        case 49: return Key::Backslash;
        case 51: return Key::Semicolon;
        case 52: return Key::Quote;
        case 53: return Key::Backquote;
        case 54: return Key::Comma;
        case 55: return Key::Period;
        case 56: return Key::Slash;
        case 73: return Key::Insert;
        case 74: return Key::Home;
        case 75: return Key::PageUp;
        case 76: return Key::Delete;
        case 77: return Key::End;
        case 78: return Key::PageDown;
        case 79: return Key::Right;
        case 80: return Key::Left;
        case 81: return Key::Down;
        case 82: return Key::Up;
        case 86: return Key::KeypadMinus;
        case 87: return Key::KeypadPlus;
        case 88: return Key::KeypadEnter;
        case 98: return Key::Keypad0;
        case 224: return Key::LeftCtrl;
        case 225: return Key::LeftShift;
        case 226: return Key::LeftAlt;
        case 228: return Key::RightCtrl;
        case 229: return Key::RightShift;
        case 230: return Key::RightAlt;
        default: return std::nullopt;
    }
}

// The index is taken as the enum value itself, so the caller's numbering must match the enum.
// Count is rejected along with negatives.
std::optional<GamepadButton> GamepadButtonFromIndex(int index) {
    if (index < 0 || index >= static_cast<int>(GamepadButton::Count)) return std::nullopt;
    return static_cast<GamepadButton>(index);
}

std::optional<GamepadAxis> GamepadAxisFromIndex(int index) {
    if (index < 0 || index >= static_cast<int>(GamepadAxis::Count)) return std::nullopt;
    return static_cast<GamepadAxis>(index);
}

}  // namespace sk
