/*
 * Feeds keys, pad sticks and scripted values into sk::Input and checks what the axes report. The
 * tests change the scripted source, step the world and only then read, because the new state
 * reaches the axes with a frame. GetAxisRaw gives the value of the moment, while GetAxis moves a
 * key's value gradually, so the ramp tests count frames of 1/60 s.
 */
#include <functional>
#include <string>
#include <vector>

#include "InputFixture.h"

using namespace sktest;
using sk::GamepadAxis;
using sk::Key;

namespace {

// What is held, and the raw values of both axes that gives (no ramp).
struct RawCase {
    const char* name;
    std::function<void(sk::ScriptedInput&)> hold;
    float horizontal, vertical;
};

class RawAxes : public InputWorld, public ::testing::WithParamInterface<RawCase> {};

// One frame is enough, since raw values have no ramp. Both axes are checked in each case, so input
// that leaks into the other axis is caught as well.
TEST_P(RawAxes, ComeFromArrowsWasdSticksAndScripts) {
    GetParam().hold(script);
    Frame();
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), GetParam().horizontal, 1e-5f);
    EXPECT_NEAR(input.GetAxisRaw("Vertical"), GetParam().vertical, 1e-5f);
}

// Connects pad 0 before moving its stick. The lambda captures by value because the table keeps it
// long after this call has returned.
auto Pad(GamepadAxis a, float v) {
    return [a, v](sk::ScriptedInput& s) {
        s.SetGamepadConnected(0, true);
        s.SetGamepadAxis(0, a, v);
    };
}

// Sources are not added up: a scripted 0.3 against a left key's -1 gives -1, not -0.7. Opposite
// keys do cancel, even one arrow against one letter. The D-pad case uses pad 1, so a pad other
// than the first also counts.
const std::vector<RawCase> kRawCases = {
    {"Nothing", [](sk::ScriptedInput&) {}, 0, 0},
    {"RightArrow", [](sk::ScriptedInput& s) { s.Press(Key::Right); }, 1, 0},
    {"LeftAndUpArrows", [](sk::ScriptedInput& s) { s.Press(Key::Left); s.Press(Key::Up); }, -1, 1},
    {"Wasd", [](sk::ScriptedInput& s) { s.Press(Key::A); s.Press(Key::S); }, -1, -1},
    {"OppositeKeysCancel", [](sk::ScriptedInput& s) { s.Press(Key::Left); s.Press(Key::D); }, 0, 0},
    // Pads report y downwards: pushing the stick up is -1 on the pad and +1 on "Vertical".
    {"StickUpIsVerticalUp", Pad(GamepadAxis::LeftY, -1.0f), 0, 1},
    // 0.19 of dead zone, rescaled: 0.595 of travel reads 0.5.
    {"StickPastTheDeadZoneIsRescaled", Pad(GamepadAxis::LeftX, 0.595f), 0.5f, 0},
    {"StickInsideTheDeadZoneReadsZero", Pad(GamepadAxis::LeftX, 0.15f), 0, 0},
    {"DpadActsAsKeys",
     [](sk::ScriptedInput& s) { s.SetGamepadConnected(1, true); s.SetGamepadButton(1, sk::GamepadButton::DpadLeft, true); },
     -1, 0},
    {"ScriptedValue", [](sk::ScriptedInput& s) { s.SetAxis("Vertical", -0.4f); }, 0, -0.4f},
    {"StrongestSourceWins", [](sk::ScriptedInput& s) { s.SetAxis("Horizontal", 0.3f); s.Press(Key::Left); }, -1, 0},
    {"ClampedToOne", [](sk::ScriptedInput& s) { s.SetAxis("Horizontal", 3.0f); }, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Input, RawAxes, ::testing::ValuesIn(kRawCases),
                         [](const auto& info) { return std::string(info.param.name); });

// At 3 per second, 10 frames give 10/60 * 3 = 0.5. After 30 frames the sum would be 1.5 but stops
// at 1. Five frames after the release, 5/60 * 3 = 0.25 has been taken off. The raw value jumps at
// once both times.
TEST_F(InputWorld, HeldKeyRampsUpAndFallsBackLikeAStick) {
    script.Press(Key::Right);
    Frames(10);   // 10/60 s at 3 per second
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    script.Release(Key::Right);
    Frames(5);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
}

// From a full 1, one frame of plain ramping would give 0.95. The value drops to 0 first and then
// moves one step of 3/60, hence -0.05.
TEST_F(InputWorld, ReversingSnapsThroughZero) {
    script.Press(Key::Right);
    Frames(30);
    script.Release(Key::Right);
    script.Press(Key::Left);
    Frame();
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.05f, 1e-4f);
}

// With the time scale at 0 the ramp still reaches 0.5 in 10 frames, so it must not use scaled
// time.
TEST_F(InputWorld, KeyRampRunsOnWallTimeThroughAPause) {
    world.time().SetTimeScale(0.0f);
    script.Press(Key::W);
    Frames(10);
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.5f, 1e-4f);
}

// Editing the axis through the returned pointer takes effect on the next frame. "Turn" still
// ramps, so after one frame only its sign is checked. An unknown name reads 0 and has no axis to
// point to.
TEST_F(InputWorld, AxesCanBeTunedAndAdded) {
    input.axis("Horizontal")->sensitivity = 0.0f;   // keys at full value at once
    sk::InputAxis turn;
    turn.name = "Turn";
    turn.positiveKeys = {Key::E};
    turn.negativeKeys = {Key::Q};
    turn.stick = GamepadAxis::RightX;
    input.DefineAxis(turn);
    script.Press(Key::Right);
    script.Press(Key::Q);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_LT(input.GetAxis("Turn"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("NoSuchAxis"), 0.0f);
    EXPECT_EQ(input.axis("NoSuchAxis"), nullptr);
}

// The stick value is never reset in the script; disconnecting the pad alone must bring the axis to
// 0. It also does so within one frame, as sticks are not ramped like keys.
TEST_F(InputWorld, UnpluggedPadStopsPushingTheAxis) {
    script.SetGamepadConnected(0, true);
    script.SetGamepadAxis(0, GamepadAxis::LeftX, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    script.SetGamepadConnected(0, false);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

}  // namespace
