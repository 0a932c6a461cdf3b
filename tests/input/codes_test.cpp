/*
 * Checks the translation of SDL's scancodes, pad buttons and pad axes into the engine's own codes,
 * and of key and button names in both directions. The expected numbers come from SDL's headers, so
 * the engine's enums are free to use another order. Each lookup can also give nothing, which tests
 * as false; callers have to allow for that with numbers or names from outside.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include "engine/input/InputCodes.h"

namespace {

using sk::Key;

// The window hands over SDL's numbers; these must land on the keys they name.
struct ScancodeCase {
    int scancode;
    Key key;
};

class Scancodes : public ::testing::TestWithParam<ScancodeCase> {};

TEST_P(Scancodes, TranslateToTheirKey) { EXPECT_EQ(sk::KeyFromScancode(GetParam().scancode), GetParam().key); }

// The samples favour places where a translation by ranges goes wrong. SDL puts the digit 0 after
// 9, on the main row and on the keypad alike, so 0 cannot be reached by counting down from 1. A
// and Z are the two ends of the letters.
INSTANTIATE_TEST_SUITE_P(InputCodes, Scancodes, ::testing::Values(
    ScancodeCase{SDL_SCANCODE_A, Key::A}, ScancodeCase{SDL_SCANCODE_Z, Key::Z}, ScancodeCase{SDL_SCANCODE_W, Key::W},
    ScancodeCase{SDL_SCANCODE_1, Key::Digit1}, ScancodeCase{SDL_SCANCODE_0, Key::Digit0},
    ScancodeCase{SDL_SCANCODE_SPACE, Key::Space}, ScancodeCase{SDL_SCANCODE_RETURN, Key::Enter},
    ScancodeCase{SDL_SCANCODE_ESCAPE, Key::Escape}, ScancodeCase{SDL_SCANCODE_LEFT, Key::Left},
    ScancodeCase{SDL_SCANCODE_RIGHT, Key::Right}, ScancodeCase{SDL_SCANCODE_UP, Key::Up},
    ScancodeCase{SDL_SCANCODE_DOWN, Key::Down}, ScancodeCase{SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    ScancodeCase{SDL_SCANCODE_RSHIFT, Key::RightShift}, ScancodeCase{SDL_SCANCODE_F1, Key::F1},
    ScancodeCase{SDL_SCANCODE_F12, Key::F12}, ScancodeCase{SDL_SCANCODE_KP_0, Key::Keypad0},
    ScancodeCase{SDL_SCANCODE_KP_9, Key::Keypad9}, ScancodeCase{SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    ScancodeCase{SDL_SCANCODE_GRAVE, Key::Backquote}, ScancodeCase{SDL_SCANCODE_APOSTROPHE, Key::Quote},
    ScancodeCase{SDL_SCANCODE_PAGEDOWN, Key::PageDown}, ScancodeCase{SDL_SCANCODE_DELETE, Key::Delete}));

// Caps Lock is a real SDL key that has no Key here, so it must give nothing and not a neighbour.
// The others lie outside the ranges: negative numbers, a button index far too high, and AXIS_MAX,
// which is one past the last axis.
TEST(InputCodes, UnknownScancodesAndIndicesGiveNothing) {
    EXPECT_FALSE(sk::KeyFromScancode(SDL_SCANCODE_UNKNOWN));
    EXPECT_FALSE(sk::KeyFromScancode(SDL_SCANCODE_CAPSLOCK));
    EXPECT_FALSE(sk::KeyFromScancode(-3));
    EXPECT_FALSE(sk::GamepadButtonFromIndex(SDL_CONTROLLER_BUTTON_INVALID));
    EXPECT_FALSE(sk::GamepadButtonFromIndex(99));
    EXPECT_FALSE(sk::GamepadAxisFromIndex(SDL_CONTROLLER_AXIS_MAX));
}

// Face buttons are named by position: SDL's A is the lower one and becomes South, its Y the upper
// one and becomes North.
TEST(InputCodes, PadNumbersFollowTheControllerLayout) {
    EXPECT_EQ(sk::GamepadButtonFromIndex(SDL_CONTROLLER_BUTTON_A), sk::GamepadButton::South);
    EXPECT_EQ(sk::GamepadButtonFromIndex(SDL_CONTROLLER_BUTTON_Y), sk::GamepadButton::North);
    EXPECT_EQ(sk::GamepadButtonFromIndex(SDL_CONTROLLER_BUTTON_START), sk::GamepadButton::Start);
    EXPECT_EQ(sk::GamepadButtonFromIndex(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), sk::GamepadButton::DpadRight);
    EXPECT_EQ(sk::GamepadAxisFromIndex(SDL_CONTROLLER_AXIS_LEFTY), sk::GamepadAxis::LeftY);
    EXPECT_EQ(sk::GamepadAxisFromIndex(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), sk::GamepadAxis::RightTrigger);
}

// A name shared by two keys would read back as only one of them, so this also shows that names are
// unique. The key loop starts at 1, leaving out the value 0, while buttons count from 0. Count
// itself is the end mark and has no turn.
TEST(InputCodes, EveryKeyAndButtonNameReadsBack) {
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_EQ(sk::KeyFromName(sk::KeyName(k)), k) << sk::KeyName(k);
    }
    for (int i = 0; i < static_cast<int>(sk::GamepadButton::Count); ++i) {
        const auto b = static_cast<sk::GamepadButton>(i);
        EXPECT_EQ(sk::GamepadButtonFromName(sk::GamepadButtonName(b)), b);
    }
    // Names may contain spaces and capitals, while "none" is not accepted as the name of a key.
    EXPECT_EQ(sk::KeyFromName("Left Shift"), Key::LeftShift);
    EXPECT_FALSE(sk::KeyFromName("none"));
}

}  // namespace
