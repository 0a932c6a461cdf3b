/*
 * Drives an on-screen joystick with scripted touches and mouse events and checks its axes, its
 * hold and its knob. A press inside the area starts a hold, later moves of that finger set the
 * value from its offset to the centre divided by the reach, and lifting or disabling brings it
 * back to zero. Script calls take effect at the next Frame(), and the values are read after it.
 */
#include <filesystem>
#include <fstream>

#include "InputFixture.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/RegisterInput.h"
#include "engine/input/ScreenAreaSource.h"

using namespace sktest;

namespace {

// A 200x200 joystick in the bottom-left corner: centre (100, 100), reach 100 pixels.
class Joystick : public InputWorld {
protected:
    Joystick() {
        stick = world.CreateObject("Joystick")->AddComponent<sk::OnScreenJoystick>();
        stick->areaMax = {200, 200};
        // Win() subtracts from this height, so the two must agree: UI (150, 75) is reported as
        // window (150, 645).
        script.SetScreenSize({1280, 720});
    }
    // UI pixels (y up) to the window pixels (y down) a device reports.
    static glm::vec2 Win(float x, float y) { return {x, 720.0f - y}; }
    void ExpectValue(float h, float v) {
        EXPECT_NEAR(stick->Horizontal(), h, 1e-4f);
        EXPECT_NEAR(stick->Vertical(), v, 1e-4f);
    }

    sk::OnScreenJoystick* stick = nullptr;
};

TEST_F(Joystick, FingerDraggedInsideGivesBothAxes) {
    script.TouchDown(1, Win(100, 100));
    Frame();
    EXPECT_TRUE(stick->isHeld());
    ExpectValue(0, 0);
    script.TouchMove(1, Win(150, 75));
    Frame();
    // Offset from the centre over the reach: (150 - 100) / 100 = 0.5 and (75 - 100) / 100 = -0.25.
    ExpectValue(0.5f, -0.25f);
    script.TouchUp(1, Win(150, 75));
    Frame();
    EXPECT_FALSE(stick->isHeld());
    ExpectValue(0, 0);
}

TEST_F(Joystick, DeflectionIsCappedAtOneAndTheFingerMayLeaveTheArea) {
    script.TouchDown(1, Win(100, 100));
    Frame();
    script.TouchMove(1, Win(100 + 300, 100 + 400));   // far outside, up and to the right
    Frame();
    // The offset (300, 400) is 500 long. It is shortened to the reach of 100 with its direction
    // kept, (60, 80), which reads as 0.6 and 0.8.
    ExpectValue(0.6f, 0.8f);
    EXPECT_NEAR(glm::length(stick->knobOffset()), 100.0f, 1e-3f);
}

TEST_F(Joystick, PressOutsideTheAreaIsNotTaken) {
    script.TouchDown(1, Win(600, 100));
    Frame();
    script.TouchMove(1, Win(150, 100));   // dragged in afterwards: still not ours
    Frame();
    EXPECT_FALSE(stick->isHeld());
    ExpectValue(0, 0);
}

TEST_F(Joystick, SecondFingerIsLeftForTheButtons) {
    script.TouchDown(1, Win(100, 100));
    Frame();
    script.TouchDown(2, Win(150, 150));   // also inside, but the stick is held
    script.TouchMove(1, Win(50, 100));
    Frame();
    ExpectValue(-0.5f, 0);
    script.TouchUp(1, Win(50, 100));
    Frame();
    ExpectValue(0, 0);
    EXPECT_FALSE(stick->isHeld());   // finger 2 began while it was held: not taken over
}

TEST_F(Joystick, MouseDragWorksLikeAFinger) {
    script.PointerDown(Win(100, 100));
    Frame();
    script.PointerMove(Win(100, 180));
    Frame();
    ExpectValue(0, 0.8f);
    script.PointerUp(Win(100, 180));
    Frame();
    ExpectValue(0, 0);
}

// Options that shape the value, each as press point -> drag point -> value.
struct OptionCase {
    const char* name;
    sk::JoystickAxes axes;
    float deadZone;
    bool floating;
    glm::vec2 press, drag, value;
};

class JoystickOptions : public Joystick, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(JoystickOptions, ShapeTheValue) {
    const OptionCase& c = GetParam();
    stick->axisOptions = c.axes;
    stick->deadZone = c.deadZone;
    stick->floating = c.floating;
    script.TouchDown(4, Win(c.press.x, c.press.y));
    Frame();
    script.TouchMove(4, Win(c.drag.x, c.drag.y));
    Frame();
    ExpectValue(c.value.x, c.value.y);
}

// Press and drag are UI pixels. A one-axis stick drops the other axis: the offset (30, 60) gives
// 0.3 or 0.6 alone. An offset of (10, 10) is about 0.14 of the reach, under the dead zone of 0.2,
// and reads as zero; past the dead zone the value is not rescaled, so 0.3 stays 0.3. The drag to
// (40, 20) is (-60, -80) from the fixed centre (100, 100), but (20, 0) from the press at (20, 20).
const std::vector<OptionCase> kOptionCases = {
    {"HorizontalOnly", sk::JoystickAxes::Horizontal, 0, false, {100, 100}, {130, 160}, {0.3f, 0}},
    {"VerticalOnly", sk::JoystickAxes::Vertical, 0, false, {100, 100}, {130, 160}, {0, 0.6f}},
    {"InsideTheDeadZone", sk::JoystickAxes::Both, 0.2f, false, {100, 100}, {110, 110}, {0, 0}},
    {"PastTheDeadZone", sk::JoystickAxes::Both, 0.2f, false, {100, 100}, {130, 100}, {0.3f, 0}},
    // A fixed stick measures from the area's centre, a floating one from the press.
    {"FixedCentre", sk::JoystickAxes::Both, 0, false, {20, 20}, {40, 20}, {-0.6f, -0.8f}},
    {"FloatingCentre", sk::JoystickAxes::Both, 0, true, {20, 20}, {40, 20}, {0.2f, 0}},
};

INSTANTIATE_TEST_SUITE_P(Input, JoystickOptions, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Joystick, DisablingLetsGoAndIgnoresTouchesUntilReenabled) {
    script.TouchDown(1, Win(100, 100));
    Frame();
    script.TouchMove(1, Win(150, 100));
    Frame();
    stick->SetEnabled(false);
    // Read with no Frame() in between: disabling clears the value at once.
    ExpectValue(0, 0);
    script.TouchMove(1, Win(180, 100));
    Frame();
    ExpectValue(0, 0);
    stick->SetEnabled(true);
    Frame();
    EXPECT_FALSE(stick->isHeld());   // the old finger must lift and press again
    script.TouchUp(1, Win(180, 100));
    Frame();
    script.TouchDown(2, Win(100, 100));
    script.TouchMove(2, Win(100, 50));
    Frame();
    ExpectValue(0, -0.5f);
}

TEST_F(Joystick, KnobPictureFollowsTheFinger) {
    sk::GameObject* knob = world.CreateObject("Knob", &stick->transform());
    knob->transform.localPosition = {5, 5, 1};
    stick->handle = knob;
    stick->handleTravel = 40;
    script.TouchDown(1, Win(100, 100));
    Frame();
    script.TouchMove(1, Win(150, 100));
    Frame();
    // The knob moves from its rest place by value times travel: 5 + 0.5 * 40 = 25. Its z is left
    // alone, and lifting the finger brings the rest place back.
    EXPECT_EQ(knob->transform.localPosition, glm::vec3(25, 5, 1));
    script.TouchUp(1, Win(150, 100));
    Frame();
    EXPECT_EQ(knob->transform.localPosition, glm::vec3(5, 5, 1));
}

// The UI's layout, when it is there, gives the area.
class FixedLayout : public sk::ScreenAreaSource {
public:
    bool ScreenAreaOf(const sk::GameObject& o, glm::vec2& min, glm::vec2& max) const override {
        if (o.name != "Joystick") return false;
        min = {1000, 0};
        max = {1200, 200};
        return true;
    }
};

TEST_F(Joystick, AreaComesFromTheUiLayoutWhenProvided) {
    FixedLayout layout;
    // The world is handed a pointer, so the layout has to outlive the frames below.
    world.Provide<sk::ScreenAreaSource>(&layout);
    script.TouchDown(1, Win(100, 100));   // inside the own area, outside the laid-out one
    Frame();
    EXPECT_FALSE(stick->isHeld());
    script.TouchUp(1, Win(100, 100));
    script.TouchDown(2, Win(1100, 100));
    Frame();
    script.TouchMove(2, Win(1150, 100));
    Frame();
    ExpectValue(0.5f, 0);
}

TEST_F(InputWorld, JoystickLoadsFromSceneData) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() /
                      ("skarvel-input-" + std::to_string(::getpid()) + "-joystick");
    std::filesystem::create_directories(root / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // scene is loaded. The handle is given as a path to the stick's own child, which comes later
    // in the text.
    std::ofstream(root / "scenes" / "Controls.json") << R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Joystick", "components": [{"type": "OnScreenJoystick", "areaMin": [0, 0], "areaMax": [300, 300],
          "deadZone": 0.1, "axisOptions": "horizontal", "handle": "Canvas/Joystick/Knob", "handleTravel": 30}],
         "children": [{"name": "Knob"}]}]}]})";
    sk::ComponentRegistry registry;
    sk::RegisterInputComponents(registry);
    sk::InstallDataLayer(world, root.string(), registry);
    ASSERT_TRUE(world.scenes().LoadScene("Controls")) << world.scenes().lastError();
    auto* stick = world.Find("Canvas/Joystick")->GetComponent<sk::OnScreenJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->axisOptions, sk::JoystickAxes::Horizontal);
    EXPECT_EQ(stick->handle.get(), world.Find("Canvas/Joystick/Knob"));
    script.SetScreenSize({1280, 720});
    script.TouchDown(1, {150, 720 - 150});
    Frame();
    script.TouchMove(1, {225, 720 - 150});
    Frame();
    // The area is 300 wide, so centre and reach are both 150: (225 - 150) / 150 = 0.5. That lies
    // past the 0.1 dead zone and is not rescaled.
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    std::filesystem::remove_all(root);
}

}  // namespace

namespace {

TEST_F(Joystick, LiftAndPressAgainWithinOneFrameIsANewHold) {
    script.TouchDown(1, Win(100, 100));
    Frame();
    script.TouchMove(1, Win(180, 100));
    Frame();
    // Up, down and move all fall in one frame, and the finger number alone cannot tell the new
    // press from the old hold. The value must come from the new spot, (140 - 100) / 100 = 0.4
    // upwards, with nothing left of the old 0.8 to the right.
    script.TouchUp(1, Win(180, 100));
    script.TouchDown(1, Win(100, 140));   // the same finger number, straight back down
    script.TouchMove(1, Win(100, 140));
    Frame();
    EXPECT_TRUE(stick->isHeld());
    ExpectValue(0, 0.4f);
}

// Built without the fixture, because that one already has an input system when the stick is added.
TEST(JoystickSetup, OneEnabledBeforeTheInputSystemExistedStillFollows) {
    sk::World world;
    auto* stick = world.CreateObject("Joystick")->AddComponent<sk::OnScreenJoystick>();
    stick->areaMax = {200, 200};
    auto& script = world.AddSystem<sk::Input>().AddSource<sk::ScriptedInput>();
    // No screen size is set, so this lands in the area only with a default height near 720.
    script.TouchDown(1, {100, 720 - 100});
    world.Step();
    script.TouchMove(1, {150, 720 - 100});
    world.Step();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
}

}  // namespace
