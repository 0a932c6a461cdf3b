/*
 * Checks how keys, typed text and named actions read over a run of frames. The script changes the
 * keys, the next frame turns those changes into down, held and up answers, and these stay the same
 * until the frame after, so the checks pin which frame an edge belongs to. KeyEdges plays tables
 * of such frames in one world, where each frame builds on the one before.
 */
#include <functional>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/core/GameObject.h"

using namespace sktest;
using sk::Key;

namespace {

// What the script does before a frame, and what GetKeyDown / GetKey / GetKeyUp read in it.
struct KeyFrame {
    std::function<void(sk::ScriptedInput&)> before;
    bool down, held, up;
};
struct KeyCase {
    const char* name;
    std::vector<KeyFrame> frames;
};

auto Press() { return [](sk::ScriptedInput& s) { s.Press(Key::Space); }; }
auto Release() { return [](sk::ScriptedInput& s) { s.Release(Key::Space); }; }
auto Idle() { return [](sk::ScriptedInput&) {}; }

class KeyEdges : public InputWorld, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyEdges, ReadTheSameAllFrameAndOnlyInTheirFrame) {
    for (size_t i = 0; i < GetParam().frames.size(); ++i) {
        const KeyFrame& f = GetParam().frames[i];
        f.before(script);
        Frame();
        EXPECT_EQ(input.GetKeyDown(Key::Space), f.down) << "frame " << i + 1;
        EXPECT_EQ(input.GetKey(Key::Space), f.held) << "frame " << i + 1;
        EXPECT_EQ(input.GetKeyUp(Key::Space), f.up) << "frame " << i + 1;
    }
}

// Tap differs from a press and release between frames: Tap keeps the key held for one frame and
// puts the up edge in the next, while Press then Release in one gap gives down and up together,
// with held already false. A second Press of a key that is down adds no new edge.
const std::vector<KeyCase> kKeyCases = {
    {"PressHoldRelease",
     {{Press(), true, true, false}, {Idle(), false, true, false}, {Release(), false, false, true},
      {Idle(), false, false, false}}},
    {"TapIsHeldForOneFrame", {{[](sk::ScriptedInput& s) { s.Tap(Key::Space); }, true, true, false},
                              {Idle(), false, false, true}, {Idle(), false, false, false}}},
    // Down and up between two frames: the press is not lost.
    {"PressAndReleaseBetweenFramesStillCounts",
     {{[](sk::ScriptedInput& s) { s.Press(Key::Space); s.Release(Key::Space); }, true, false, true},
      {Idle(), false, false, false}}},
    {"RepeatedDownIsOnePress", {{Press(), true, true, false}, {Press(), false, true, false}}},
};

INSTANTIATE_TEST_SUITE_P(Input, KeyEdges, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts what FixedUpdate and Update read of one key in the frame.
class KeyReader : public sk::Component {
public:
    int fixedDowns = 0, updateDowns = 0;
    void FixedUpdate() override { fixedDowns += sk::Input::Of(world()).GetKeyDown(Key::H); }
    void Update() override { updateDowns += sk::Input::Of(world()).GetKeyDown(Key::H); }
};

TEST_F(InputWorld, FixedBlockAndUpdateSeeTheFramesInput) {
    auto* reader = world.CreateObject("Reader")->AddComponent<KeyReader>();
    Frame();   // Start runs
    script.Tap(Key::H);
    // The length matters: an edge reads the same all frame, so a step long enough for two fixed
    // updates would count the one press twice in fixedDowns.
    world.Step(0.02f);   // exactly one fixed step in this frame
    EXPECT_EQ(reader->fixedDowns, 1);
    EXPECT_EQ(reader->updateDowns, 1);
    world.Step(0.02f);
    EXPECT_EQ(reader->fixedDowns, 1);
    EXPECT_EQ(reader->updateDowns, 1);
}

TEST_F(InputWorld, FirstKeyDownAndAnyKey) {
    Frame();
    EXPECT_FALSE(input.anyKey());
    EXPECT_FALSE(input.firstKeyDown());
    script.Press(Key::F5);
    script.Press(Key::B);
    Frame();
    EXPECT_TRUE(input.anyKeyDown());
    // B was pressed after F5 but is the one reported, so the order of presses does not decide.
    EXPECT_EQ(input.firstKeyDown(), Key::B);
    Frame();
    EXPECT_TRUE(input.anyKey());
    EXPECT_FALSE(input.anyKeyDown());
}

TEST(InputOf, AWorldWithoutInputReadsIdle) {
    sk::World world;
    // Of() returns a reference even for a world with no input system, so callers need no check of
    // their own.
    const sk::Input& in = sk::Input::Of(world);
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(in.GetActionDown("jump"));
}

TEST_F(InputWorld, TypedTextIsReadInItsFrameOnly) {
    script.Type("Zo");
    script.Type("é");
    Frame();
    EXPECT_EQ(input.inputString(), "Zoé");
    Frame();
    EXPECT_EQ(input.inputString(), "");
}

TEST_F(InputWorld, ActionsFollowTheirBindingsAndRebinding) {
    script.Press(Key::Space);
    Frame();
    EXPECT_TRUE(input.GetActionDown("jump"));
    EXPECT_TRUE(input.GetAction("jump"));
    EXPECT_FALSE(input.GetAction("slide"));
    EXPECT_FALSE(input.GetAction("fly"));
    script.Release(Key::Space);
    Frame();
    EXPECT_TRUE(input.GetActionUp("jump"));

    // Rebinding replaces the old key, so Space stops working for jump. Space was let go one frame
    // earlier, which means the checks below start with the action up.
    input.bindings().RebindKey("jump", Key::J);
    script.Tap(Key::Space);
    Frame();
    EXPECT_FALSE(input.GetActionDown("jump"));
    script.Tap(Key::J);
    Frame();
    EXPECT_TRUE(input.GetActionDown("jump"));
}

TEST_F(InputWorld, ActionsAnswerToAnyConnectedPad) {
    script.SetGamepadConnected(2, true);
    // Pad 2 is the sole pad connected here, so an action that looked at the first slot alone would
    // miss it.
    script.SetGamepadButton(2, sk::GamepadButton::Start, true);
    Frame();
    EXPECT_TRUE(input.GetActionDown("pause"));
    script.SetGamepadButton(2, sk::GamepadButton::Start, false);
    Frame();
    EXPECT_TRUE(input.GetActionUp("pause"));
}

}  // namespace

namespace {

TEST_F(InputWorld, ScriptLaidOutInAdvancePlaysFrameByFrame) {
    // Steps are given out of order and still play by number, which counts frames from the moment
    // At() is called: the At(0) inside step 1 runs in that same frame. Right goes down in frame 0,
    // Space and the x come in frame 1, and the release in frame 2 leaves the last two entries
    // empty.
    script.At(2, [](sk::ScriptedInput& s) { s.Release(Key::Right); });
    script.At(0, [](sk::ScriptedInput& s) { s.Press(Key::Right); });
    script.At(1, [](sk::ScriptedInput& s) {
        s.Tap(Key::Space);
        s.At(0, [](sk::ScriptedInput& again) { again.Type("x"); });   // same frame, given later
    });
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Frame();
        std::string f;
        if (input.GetKey(Key::Right)) f += "R";
        if (input.GetKeyDown(Key::Space)) f += "J";
        f += input.inputString();
        seen.push_back(f);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"R", "RJx", "", ""}));
    EXPECT_EQ(script.pendingSteps(), 0u);
}

}  // namespace
