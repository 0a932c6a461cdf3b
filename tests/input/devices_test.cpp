/*
 * Feeds window, touch and pad events into the input system and checks what it reports on the next
 * frame. Events are given first, Frame() turns them into one snapshot, and the getters read that
 * snapshot until the next Frame(), so the checks depend on where the Frame() calls stand. The
 * first tests speak through the scripted source; the Devices tests call DeviceInput directly,
 * which maps device ids to pad slots.
 */
#include "InputFixture.h"
#include "engine/input/DeviceInput.h"

using namespace sktest;
using sk::GamepadButton;
using sk::TouchPhase;

namespace {

TEST_F(InputWorld, PointerIsReadTheUiWayUp) {
    script.SetScreenSize({800, 600});
    script.PointerDown({100, 50});   // window pixels, 50 from the top
    Frame();
    // Positions are flipped against the screen height: 600 - 50 = 550.
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 550));
    EXPECT_TRUE(input.GetMouseButtonDown(sk::MouseButton::Left));
    EXPECT_TRUE(input.mousePresent());
    script.PointerUp({120, 60});
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(sk::MouseButton::Left));
    EXPECT_EQ(input.mousePosition(), glm::vec2(120, 540));
}

TEST_F(InputWorld, TouchGoesThroughItsPhasesWithDeltas) {
    script.SetScreenSize({1000, 500});
    script.TouchDown(7, {10, 400});
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(10, 100));
    script.TouchMove(7, {30, 390});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is taken after the flip: window y falls from 400 to 390, so UI y rises from 100 to
    // 110 and the delta is +10, not -10.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(20, 10));
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0, 0));
    script.TouchUp(7, {30, 390});
    Frame();
    // A lifted finger stays listed for one more frame so that readers get to see Ended; the count
    // drops on the frame after.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputWorld, TapWithinOneFrameBeginsThenEnds) {
    script.TouchDown(1, {5, 5});
    script.TouchUp(1, {5, 5});
    // Both events arrive before one frame, but a touch shows one phase per frame, so the lift is
    // held over to the next.
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputWorld, TwoFingersAreTrackedApart) {
    script.TouchDown(1, {0, 0});
    script.TouchDown(2, {50, 0});
    Frame();
    script.TouchUp(1, {0, 0});
    script.TouchMove(2, {60, 0});
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    // Indexes close up when a finger leaves: finger 2 moves from index 1 to 0, so code that
    // follows a finger must go by fingerId.
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
}

// The window's devices: pads come and go by their device id, taking free slots.
class Devices : public InputWorld {
protected:
    Devices() : device(input.AddSource<sk::DeviceInput>()) {}
    sk::DeviceInput& device;
};

TEST_F(Devices, PadsHotPlugIntoFreeSlots) {
    EXPECT_EQ(device.GamepadConnected(100), 0);
    EXPECT_EQ(device.GamepadConnected(200), 1);
    EXPECT_EQ(device.GamepadConnected(100), 0);   // told twice: same slot
    Frame();
    EXPECT_TRUE(input.GamepadConnectedThisFrame(0));
    EXPECT_TRUE(input.GamepadConnectedThisFrame(1));
    EXPECT_EQ(input.connectedGamepads(), 2);
    Frame();
    EXPECT_FALSE(input.GamepadConnectedThisFrame(0));
    EXPECT_TRUE(input.IsGamepadConnected(0));

    device.GamepadButton(100, GamepadButton::South, true);
    Frame();
    EXPECT_TRUE(input.GetGamepadButtonDown(0, GamepadButton::South));
    // South is still down here. Without a release of its own the button would stay held in a slot
    // that has no pad.
    device.GamepadDisconnected(100);
    Frame();
    EXPECT_TRUE(input.GamepadDisconnectedThisFrame(0));
    EXPECT_TRUE(input.GetGamepadButtonUp(0, GamepadButton::South));   // let go with the pad
    EXPECT_FALSE(input.GetGamepadButton(0, GamepadButton::South));
    EXPECT_EQ(device.GamepadConnected(300), 0);   // the freed slot is taken again
    // Ids 300 and 200 hold slots 0 and 1, so ten more fill a table of up to twelve.
    for (int64_t id = 400; id < 410; ++id) device.GamepadConnected(id);
    EXPECT_EQ(device.GamepadConnected(999), -1);  // every slot taken
}

TEST_F(Devices, EventsOfUnknownPadsAreIgnored) {
    device.GamepadButton(55, GamepadButton::Start, true);
    device.GamepadAxis(55, sk::GamepadAxis::LeftX, 1.0f);
    Frame();
    EXPECT_FALSE(input.GetGamepadButton(0, GamepadButton::Start));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(Devices, AxisValuesAreClamped) {
    device.GamepadConnected(1);
    device.GamepadAxis(1, sk::GamepadAxis::LeftX, -4.0f);
    device.GamepadAxis(1, sk::GamepadAxis::RightTrigger, -1.0f);
    Frame();
    // Sticks range from -1 to 1 but triggers start at 0, so -4 becomes -1 on LeftX and -1 becomes
    // 0 on RightTrigger.
    EXPECT_FLOAT_EQ(input.GetGamepadAxis(0, sk::GamepadAxis::LeftX), -1.0f);
    EXPECT_FLOAT_EQ(input.GetGamepadAxis(0, sk::GamepadAxis::RightTrigger), 0.0f);
}

TEST_F(Devices, LosingTheFocusLetsGoOfEverything) {
    device.KeyDown(sk::Key::Right);
    device.MouseButton(sk::MouseButton::Left, true, {10, 10});
    device.Touch(3, sk::TouchAction::Down, {10, 10});
    Frame();
    // No key, button or finger release is sent. The focus loss alone has to produce them, and they
    // show up as ordinary up edges and an Ended touch.
    device.FocusLost();
    Frame();
    EXPECT_TRUE(input.GetKeyUp(sk::Key::Right));
    EXPECT_FALSE(input.GetKey(sk::Key::Right));
    EXPECT_TRUE(input.GetMouseButtonUp(sk::MouseButton::Left));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(Devices, WindowSizeComesWithTheDevices) {
    device.Resize({640, 480});
    device.MouseMove({0, 0});
    Frame();
    EXPECT_EQ(input.screenSize(), glm::vec2(640, 480));
    EXPECT_EQ(input.mousePosition(), glm::vec2(0, 480));
}

TEST_F(Devices, KeysFromTwoSourcesMerge) {
    device.KeyDown(sk::Key::Left);
    script.Press(sk::Key::Up);
    Frame();
    EXPECT_TRUE(input.GetKey(sk::Key::Left));
    EXPECT_TRUE(input.GetKey(sk::Key::Up));
    // Taking a source away drops the keys it held, while Up, held by the script, stays down.
    EXPECT_TRUE(input.RemoveSource(device));
    Frame();
    EXPECT_FALSE(input.GetKey(sk::Key::Left));
    EXPECT_TRUE(input.GetKey(sk::Key::Up));
}

}  // namespace
