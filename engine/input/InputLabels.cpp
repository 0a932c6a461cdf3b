/*
 * Turns codes and bindings into the words shown on screen. KeyLabel and GamepadButtonLabel name
 * one code each; KeysLabel and ButtonsLabel hand them to Join for a whole list, and MoveKeysLabel
 * merges the keys of two axes with its own grouping. Nothing here keeps state, so a label reflects
 * the bindings at the moment of the call.
 */
#include "engine/input/InputLabels.h"

#include <algorithm>
#include <cctype>

#include "engine/input/InputAxis.h"

namespace sk {

std::string KeyLabel(Key k) {
    switch (k) {
        case Key::Enter: return "Enter";
        case Key::KeypadEnter: return "Keypad Enter";
        default: break;
    }
    // The name is copied to be changed in place: "left shift" becomes "Left Shift", while "[1]"
    // stays as it is because only the first character and those after a space are touched.
    std::string s(KeyName(k));
    bool start = true;
    for (char& c : s) {
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return s;
}

std::string GamepadButtonLabel(GamepadButton b) {
    switch (b) {
        case GamepadButton::South: return "A";
        case GamepadButton::East: return "B";
        case GamepadButton::West: return "X";
        case GamepadButton::North: return "Y";
        case GamepadButton::Back: return "Back";
        case GamepadButton::Guide: return "Guide";
        case GamepadButton::Start: return "Start";
        case GamepadButton::LeftStick: return "L3";    // the left stick pressed in
        case GamepadButton::RightStick: return "R3";
        case GamepadButton::LeftShoulder: return "LB";
        case GamepadButton::RightShoulder: return "RB";
        case GamepadButton::DpadUp: return "D-pad up";
        case GamepadButton::DpadDown: return "D-pad down";
        case GamepadButton::DpadLeft: return "D-pad left";
        case GamepadButton::DpadRight: return "D-pad right";
        case GamepadButton::Count: break;
    }
    return "?";
}

namespace {
template <class T, class F>
std::string Join(const std::vector<T>& items, F label) {
    if (items.empty()) return "-";
    std::string s;
    for (const T& i : items) {
        if (!s.empty()) s += ", ";
        s += label(i);
    }
    return s;
}
}  // namespace

// A null action, as Find gives for an unknown name, reads the same as one with no keys.
std::string KeysLabel(const InputBindings::Action* a) { return a ? Join(a->keys, KeyLabel) : "-"; }

std::string ButtonsLabel(const InputBindings::Action* a) { return a ? Join(a->buttons, GamepadButtonLabel) : "-"; }

// Either axis may be null. With the arrows and WASD on the two axes, the four arrows become
// "Arrows" and the rest arrive as W, A, S, D, giving "Arrows, WASD".
std::string MoveKeysLabel(const InputAxis* h, const InputAxis* v) {
    std::vector<Key> keys;
    // A key found on both axes, or twice on one, is listed once, at its first place.
    auto add = [&keys](const std::vector<Key>& ks) {
        for (Key k : ks)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    };
    // Up, left, down, right: the order the keys sit under the hand.
    if (v) add(v->positiveKeys);
    if (h) add(h->negativeKeys);
    if (v) add(v->negativeKeys);
    if (h) add(h->positiveKeys);
    // The group word needs all four arrows; with one missing, the others are listed by name.
    const bool arrows = std::find(keys.begin(), keys.end(), Key::Up) != keys.end() &&
                        std::find(keys.begin(), keys.end(), Key::Down) != keys.end() &&
                        std::find(keys.begin(), keys.end(), Key::Left) != keys.end() &&
                        std::find(keys.begin(), keys.end(), Key::Right) != keys.end();
    std::string s = arrows ? "Arrows" : "";
    // Single letters run together ("WASD"); longer names are listed with commas.
    std::string letters;
    for (Key k : keys) {
        if (arrows && (k == Key::Up || k == Key::Down || k == Key::Left || k == Key::Right)) continue;
        const std::string name = KeyLabel(k);
        const bool joins = !letters.empty() && name.size() == 1 && letters.back() != ' ' &&
                           letters.find(',') == std::string::npos;
        if (!letters.empty() && !joins) letters += ", ";
        letters += name;
    }
    if (!letters.empty()) s += (s.empty() ? "" : ", ") + letters;
    return s.empty() ? "-" : s;
}

std::string ActionLabel(const std::string& action) {
    if (action == "throw") return "Throw a stone";
    if (action == "camera") return "Change camera";
    if (action == "finder") return "Finder";
    std::string s = action;
    // Only the first letter changes, unlike in KeyLabel; an empty name has no s[0] to change and
    // comes back empty.
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

}  // namespace sk
