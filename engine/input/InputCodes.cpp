#include "engine/input/InputCodes.h"

#include <array>
#include <cctype>

namespace sk {

namespace {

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

constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> kButtonNames = {
    "south", "east", "west", "north", "back", "guide", "start", "left stick", "right stick",
    "left shoulder", "right shoulder", "dpad up", "dpad down", "dpad left", "dpad right",
};

// Every code has a name (an initializer list one short would leave the last names empty).
static_assert(!kKeyNames.back().empty() && !kButtonNames.back().empty());

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

template <class E, size_t N>
std::optional<E> Lookup(const std::array<std::string_view, N>& names, std::string_view name, size_t first) {
    for (size_t i = first; i < names.size(); ++i)
        if (SameIgnoringCase(names[i], name)) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view KeyName(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < kKeyNames.size() ? kKeyNames[i] : "none";
}

std::optional<Key> KeyFromName(std::string_view name) { return Lookup<Key>(kKeyNames, name, 1); }

std::string_view GamepadButtonName(GamepadButton b) {
    const auto i = static_cast<size_t>(b);
    return i < kButtonNames.size() ? kButtonNames[i] : "";
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return Lookup<GamepadButton>(kButtonNames, name, 0);
}

}  // namespace sk
