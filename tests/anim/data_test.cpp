/*
 * Checks how animation graphs get from JSON text into running components. AnimData writes graph
 * and scene files into a temporary folder, loads the scene through the data layer and inspects
 * either the components or the load error, so files have to be written before Load is called.
 * BadGraphs skips the files and hands faulty JSON straight to the reader. AnimationClip plays
 * clips on an Animation component built in code, where the graph's own transitions must have no
 * effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimGraphReader.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"

namespace {

// The FinLife bool alone moves this graph between its two states; no transition tests Anim. Blink
// lasts 0.5 s and its scale peaks at 1.5 halfway, so 0.125 s in, at normalised time 0.25, the
// scale is 1.25.
const char* kBlink = R"({
  "parameters": [{"name": "Anim", "type": "trigger"}, {"name": "FinLife", "type": "bool"}],
  "states": [{"name": "Rest"}, {"name": "Blink", "length": 0.5, "loop": true,
              "channels": [{"part": "Icon", "scale": [[0, [1, 1, 1]], [0.5, [1.5, 1.5, 1.5]], [1, [1, 1, 1]]]}]}],
  "transitions": [{"from": "Rest", "to": "Blink", "conditions": ["FinLife"]},
                  {"from": "Blink", "to": "Rest", "conditions": ["!FinLife"]}]
})";

class AnimData : public ::testing::Test {
protected:
    void SetUp() override {
        sk::RegisterAnimComponents(registry);
        // Process id and test name together keep tests that run in parallel processes out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() /
               ("skarvel-anim-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and its files could satisfy a test that
        // expects one to be absent.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "anim");
        world.AddSystem<sk::AnimatorSystem>();
        sk::InstallDataLayer(world, root.string(), registry);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // following Load reads it.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
    // Takes the objects as a comma-separated list without the surrounding brackets, so a test can
    // pass one object or several.
    void Scene(const std::string& objects) { Write("scenes/S.json", "{\"objects\": [" + objects + "]}"); }
    // Success becomes an empty string, so that ASSERT_EQ(Load(), "") prints the loader's message
    // when a scene unexpectedly fails.
    std::string Load() {
        return world.scenes().LoadScene("S") ? "" : world.scenes().lastError();
    }

    // Declared before the world and therefore destroyed after it, so the registry stays alive for
    // as long as the data layer installed in that world may use it.
    sk::ComponentRegistry registry;
    std::filesystem::path root;
    sk::World world;
};

TEST_F(AnimData, SceneNamesTheGraphAndTheFieldsLoad) {
    Write("anim/Icon.json", kBlink);
    Scene(R"({"name": "ImgVie", "components": [{"type": "Animator", "controller": "Icon", "speed": 2,
              "applyPose": false}], "children": [{"name": "Icon"}]})");
    ASSERT_EQ(Load(), "");
    auto* a = world.Find("ImgVie")->GetComponent<sk::Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controller.name, "Icon");
    EXPECT_EQ(a->currentStateName(), "Rest");
    EXPECT_FLOAT_EQ(a->speed, 2.0f);
    // The bool only takes effect in the next animation step, which is why a frame runs before the
    // state is compared.
    a->SetBool("FinLife", true);
    world.RunFrames(1);
    EXPECT_EQ(a->currentStateName(), "Blink");
}

// Compares the graph pointers, not their contents: two animators naming the same controller must
// share one graph object.
TEST_F(AnimData, GraphsAreParsedOncePerWorld) {
    Write("anim/Icon.json", kBlink);
    Scene(R"({"name": "A", "components": [{"type": "Animator", "controller": "Icon"}]},
             {"name": "B", "components": [{"type": "Animator", "controller": "Icon"}]})");
    ASSERT_EQ(Load(), "");
    EXPECT_EQ(world.Find("A")->GetComponent<sk::Animator>()->controller.graph,
              world.Find("B")->GetComponent<sk::Animator>()->controller.graph);
}

// The message has to lead from the scene file through the object and field to the missing graph
// file. A failed load must also leave no half-built object in the world.
TEST_F(AnimData, MissingGraphFailsTheLoadNamingFileObjectAndField) {
    Scene(R"({"name": "Lion", "components": [{"type": "Animator", "controller": "Lion"}]})");
    const std::string error = Load();
    EXPECT_NE(error.find("S.json"), std::string::npos) << error;
    EXPECT_NE(error.find("object 'Lion'"), std::string::npos) << error;
    EXPECT_NE(error.find("field 'controller'"), std::string::npos) << error;
    EXPECT_NE(error.find("anim/Lion.json"), std::string::npos) << error;
    EXPECT_EQ(world.Find("Lion"), nullptr);
}

// A length of 0 has to be refused at load, because normalised time is elapsed time divided by the
// length.
TEST_F(AnimData, BrokenGraphFileIsNamedWithItsFault) {
    Write("anim/Bad.json", R"({"states": [{"name": "A", "length": 0}]})");
    Scene(R"({"name": "X", "components": [{"type": "Animator", "controller": "Bad"}]})");
    const std::string error = Load();
    EXPECT_NE(error.find("anim/Bad.json: state 'A': 'length' must be above 0"), std::string::npos) << error;
}

TEST_F(AnimData, AnimationComponentPlaysItsClipAndFreezesWhenDisabled) {
    Write("anim/Icon.json", kBlink);
    Scene(R"({"name": "LifeBar", "components": [{"type": "Animation", "controller": "Icon", "clip": "Blink",
              "enabled": false}], "children": [{"name": "Icon"}]})");
    ASSERT_EQ(Load(), "");
    auto* anim = world.Find("LifeBar")->GetComponent<sk::Animation>();
    sk::Transform* icon = world.Find("LifeBar")->transform.Find("Icon");
    // The component is disabled in the scene, so these frames must leave the clip at its start.
    world.RunFrames(3);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
    anim->SetEnabled(true);
    // At 1/60 s a frame, 0.125 s is 7.5 frames. Stopping after 7 or 8 gives a scale of about 1.233
    // or 1.267, both within the 0.02 allowed around 1.25.
    world.RunFor(0.125);   // a quarter of the blink: scale 1.25 on the way up
    EXPECT_EQ(anim->currentStateName(), "Blink");
    EXPECT_NEAR(icon->localScale.x, 1.25f, 0.02f);
    // Stop does more than halt: the part goes back to its rest scale at once, without a frame, and
    // the clip is rewound to 0.
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(icon->localScale.x, 1.0f);
    world.RunFrames(5);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
}

// The scene lists "clip" before "controller", so the clip's name must be checked against the right
// graph even in that order.
TEST_F(AnimData, ClipTheGraphLacksFailsTheLoadNamingIt) {
    Write("anim/Icon.json", kBlink);
    Scene(R"({"name": "Bar", "components": [{"type": "Animation", "clip": "Blinq", "controller": "Icon"}]})");
    const std::string error = Load();
    EXPECT_NE(error.find("object 'Bar'"), std::string::npos) << error;
    EXPECT_NE(error.find("field 'clip'"), std::string::npos) << error;
    EXPECT_NE(error.find("graph 'Icon' has no state 'Blinq'"), std::string::npos) << error;
    EXPECT_EQ(world.Find("Bar"), nullptr);
}

// Faults a graph author makes, each reported with where it is.
struct BadGraph {
    const char* name;
    const char* json;
    // A fragment of the expected message, searched for anywhere in the reader's text.
    const char* error;
};

class BadGraphs : public ::testing::TestWithParam<BadGraph> {};

// The JSON itself has to be well formed, because parse throws on a syntax error before the reader
// sees anything. A rejected graph gives null as well as a message.
TEST_P(BadGraphs, AreRejectedWithTheirPlace) {
    std::string error;
    EXPECT_EQ(sk::ReadAnimGraph(nlohmann::json::parse(GetParam().json), "G", error), nullptr);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Positions in the messages count from 0: in KeysOutOfOrder, "key 1" is the second key, whose time
// 0.2 comes after 0.5. The short form "!Jump" is read as the op ifNot, which suits a bool but not
// a trigger.
INSTANTIATE_TEST_SUITE_P(AnimGraph, BadGraphs, ::testing::Values(
    BadGraph{"NoStates", R"({})", "at least one state"},
    BadGraph{"UnknownKey", R"({"states": [{"name": "A", "lenght": 1}]})", "unknown key 'lenght'"},
    BadGraph{"UnknownTarget", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
             "transition 'A' -> 'B': no state named 'B'"},
    BadGraph{"UnknownParameter",
             R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "conditions": ["Jump"]}]})",
             "condition 0: no parameter named 'Jump'"},
    BadGraph{"OpDoesNotFitTheType",
             R"({"parameters": [{"name": "Jump", "type": "trigger"}], "states": [{"name": "A"}],
                 "transitions": [{"from": "Any", "to": "A", "conditions": ["!Jump"]}]})",
             "op 'ifNot' does not apply to parameter 'Jump'"},
    BadGraph{"TransitionWithNothingToWaitFor", R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
             "needs conditions or an exit time"},
    BadGraph{"KeysOutOfOrder",
             R"({"states": [{"name": "A", "channels": [{"part": "P", "offset": [[0.5, [0,0,0]], [0.2, [0,1,0]]]}]}]})",
             "state 'A': channel 'P': 'offset': key 1: times must increase"},
    BadGraph{"CurveOnAPlainParameter",
             R"({"parameters": [{"name": "w", "type": "float"}], "states": [{"name": "A", "curves": {"w": 1}}]})",
             "curve 'w': not a parameter marked \"curve\""},
    BadGraph{"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})", "state 'A' is declared twice"},
    BadGraph{"FractionForAnIntEquality",
             R"({"parameters": [{"name": "Lane", "type": "int"}], "states": [{"name": "A"}],
                 "transitions": [{"from": "Any", "to": "A", "conditions": [{"param": "Lane", "op": "equals", "value": 1.5}]}]})",
             "op 'equals' needs a whole number 'value'"},
    BadGraph{"NegativeFade",
             R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1, "duration": -1}]})",
             "transition 'A' -> 'B': 'duration' must not be negative"},
    BadGraph{"SwallowingABool",
             R"({"parameters": [{"name": "On", "type": "bool"}], "states": [{"name": "A", "consumes": ["On"]}]})",
             "state 'A': 'consumes': 'On' is not a trigger"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Both transitions need only an exit time, so an Animator would switch between the states without
// any input. That makes an obeyed transition visible as a changed state name.
const char* kClips = R"({
  "parameters": [{"name": "Go", "type": "trigger"}],
  "states": [{"name": "Spin", "length": 1, "loop": true, "channels": [{"part": ".", "rotation": [[0, [0, 0, 0]], [1, [0, 360, 0]]]}]},
             {"name": "Drop", "length": 0.5, "channels": [{"part": ".", "offset": [[0, [0, 0, 0]], [1, [0, -1, 0]]]}]}],
  "transitions": [{"from": "Spin", "to": "Drop", "exitTime": 0.5}, {"from": "Drop", "to": "Spin", "exitTime": 1}]
})";

class AnimationClip : public ::testing::Test {
protected:
    AnimationClip() {
        world.AddSystem<sk::AnimatorSystem>();
        anim = world.CreateObject("Saw")->AddComponent<sk::Animation>();
        std::string error;
        anim->SetController(sk::ReadAnimGraph(nlohmann::json::parse(kClips), "Clips", error));
    }
    sk::World world;
    sk::Animation* anim = nullptr;
};

// Ninety frames of 1/60 s over a 1 s clip give 1.5: normalised time keeps counting across loops
// instead of wrapping at 1. The tolerance absorbs the rounding of adding 1/60 ninety times.
TEST_F(AnimationClip, LoopsItsClipWhateverTheGraphsTransitionsSay) {
    anim->Play("Spin");
    world.RunFrames(90);   // 1.5 s: the graph would have left Spin at 0.5
    EXPECT_EQ(anim->currentStateName(), "Spin");
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(anim->normalizedTime(), 1.5f, 1e-3f);
}

// Sixty frames are 1 s, twice the length of Drop, so the offset must stay at -1 after the end.
// After the replay, 15 frames are 0.25 s, half the clip, which gives -0.5. Play without a name
// repeats the stored clip, and a failed Play leaves that stored name alone.
TEST_F(AnimationClip, ClipThatDoesNotLoopHoldsItsEndAndStops) {
    ASSERT_TRUE(anim->Play("Drop"));
    world.RunFrames(60);
    EXPECT_EQ(anim->currentStateName(), "Drop");
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(anim->transform().localPosition.y, -1.0f, 1e-4f);
    anim->Play();   // the clip again from its start
    EXPECT_TRUE(anim->isPlaying());
    world.RunFrames(15);
    EXPECT_NEAR(anim->transform().localPosition.y, -0.5f, 1e-3f);
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_EQ(anim->clip, "Drop");
}

}  // namespace
