// Widgets declared in scene data, with their events naming component methods: how the calls are
// resolved at load time, what they receive, and the errors for calls that cannot work.

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

// A game-side component whose methods widgets call.
class Receiver : public sk::Component {
public:
    // Ping is offered by the instance itself, while the other methods are registered by name in
    // Calls::SetUp, so the tests cover both ways of making a method callable from data.
    Receiver() { OfferCall("Ping", &Receiver::Ping); }
    void Ping() { log.push_back("ping"); }
    void SetFlag(bool on) { log.push_back(on ? "flag on" : "flag off"); }
    void SetCount(int n) { log.push_back("count " + std::to_string(n)); }
    // Logs the level as a whole percentage, truncated rather than rounded. The tests use 0.5 and
    // 0.75, which a float holds exactly, so they give 50 and 75 with no rounding doubt.
    void SetLevel(float v) { log.push_back("level " + std::to_string(static_cast<int>(v * 100))); }
    void Say(const std::string& s) { log.push_back("say " + s); }
    // Logs the name of the object that carries the animation, which shows that an object path in
    // the data became a pointer to that object's component. A null argument is logged too instead
    // of being dereferenced.
    void Animate(sk::PanelAnimation* anim) { log.push_back(anim ? "anim " + anim->gameObject().name : "anim none"); }
    // One entry per call, in call order. Tests compare the whole vector, so an extra, missing or
    // reordered call fails them.
    std::vector<std::string> log;
};

class Calls : public UIScenes {
protected:
    // The base SetUp has to come first: it builds the temporary asset folder and installs the data
    // layer that loads the scenes. Both registries used here are global and SetUp runs before each
    // test, so the same names are registered again for every test in the process.
    void SetUp() override {
        UIScenes::SetUp();
        sk::ComponentRegistry::Global().Register<Receiver>("Receiver");
        auto& calls = sk::CallRegistry::Global();
        calls.Add("Receiver", "SetFlag", &Receiver::SetFlag);
        calls.Add("Receiver", "SetCount", &Receiver::SetCount);
        calls.Add("Receiver", "SetLevel", &Receiver::SetLevel);
        calls.Add("Receiver", "Say", &Receiver::Say);
        calls.Add("Receiver", "Animate", &Receiver::Animate);
    }
    // A canvas with a "Logic" object carrying a Receiver, a "Pop" panel with an animation, and a
    // button whose onClick is `calls`.
    void ButtonScene(const std::string& calls) {
        // The text of `calls` is spliced in unquoted as the value of onClick, so a caller can pass
        // any JSON, including a value that is not a list. Go sets no position and lands at the
        // screen centre, where its 200x80 rect covers x 540 to 740 and y 320 to 400. Pop has its
        // automatic play-in switched off, so nothing animates on load.
        Scene("Menu", R"({"name": "Logic", "components": [{"type": "Receiver"}]},
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
              {"name": "Pop", "components": [{"type": "RectTransform"}, {"type": "PanelAnimation", "playInOnEnable": false}]},
              {"name": "Go", "components": [
                 {"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image", "color": "#FF8800"},
                 {"type": "Button", "onClick": )" + calls + R"(}]}]})");
    }
    // Looks the object up again on each use and dereferences the result, so call it only after a
    // successful load and while Logic exists and is active.
    Receiver* receiver() { return world.Find("Logic")->GetComponent<Receiver>(); }
};

// Covers each kind of argument: none, bool, int, float, string, an object path that turns into a
// component pointer, and a call to SetActive on the object itself. Only one entry names its
// component; the others leave the loader to find which one offers the method.
TEST_F(Calls, AButtonFromDataCallsMethodsWithTheirArguments) {
    ButtonScene(R"([{"target": "Logic", "method": "Ping"},
                    {"target": "Logic", "component": "Receiver", "method": "SetFlag", "arg": true},
                    {"target": "Logic", "method": "SetCount", "arg": 3},
                    {"target": "Logic", "method": "SetLevel", "arg": 0.5},
                    {"target": "Logic", "method": "Say", "arg": "hello"},
                    {"target": "Logic", "method": "Animate", "arg": {"object": "Canvas/Pop"}},
                    {"target": "Canvas/Pop", "method": "SetActive", "arg": false}])");
    // An assertion rather than an expectation, because the lines below dereference objects that
    // exist only if the load succeeded.
    ASSERT_EQ(Load("Menu"), "");
    ui().Tap(At({0, 0}));
    // Seven calls leave six entries, since SetActive does not go through the Receiver. Its effect
    // is checked through Find below.
    EXPECT_EQ(receiver()->log,
              (std::vector<std::string>{"ping", "flag on", "count 3", "level 50", "say hello", "anim Pop"}));
    EXPECT_FALSE(world.Find("Canvas/Pop"));   // Find sees active objects only
}

// Neither call has an "arg", so the slider hands its float to SetLevel and the toggle hands its
// bool to SetFlag. The same omission on a button's onClick, which has no value to pass on, is the
// missingArg error in kBadCalls.
TEST_F(Calls, AMethodWithoutArgumentInDataReceivesTheEventValue) {
    Scene("Menu", R"({"name": "Logic", "components": [{"type": "Receiver"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "Volume", "components": [{"type": "RectTransform", "sizeDelta": [200, 20]}, {"type": "Image"},
             {"type": "Slider", "value": 0.2, "onValueChanged": [{"target": "Logic", "method": "SetLevel"}]}]},
          {"name": "Sound", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [40, 40]},
             {"type": "Image"}, {"type": "Toggle", "isOn": false,
              "onValueChanged": [{"target": "Logic", "method": "SetFlag"}]}]}]})");
    ASSERT_EQ(Load("Menu"), "");
    // The slider was loaded at 0.2, so this is a real change. The log checked below starts with
    // "level 75", which also shows that loading the initial value called nothing.
    world.Find("Canvas/Volume")->GetComponent<sk::Slider>()->SetValue(0.75f);
    ui().Layout();
    // Screen point (640, 460), the middle of the 40x40 toggle. The volume bar covers only y 350 to
    // 370, so the tap misses it. The toggle was loaded off, and one tap turns it on.
    ui().Tap(At({0, 100}));
    EXPECT_EQ(receiver()->log, (std::vector<std::string>{"level 75", "flag on"}));
}

TEST_F(Calls, ACallWhoseTargetIsGoneDoesNothing) {
    ButtonScene(R"([{"target": "Logic", "method": "Ping"}])");
    ASSERT_EQ(Load("Menu"), "");
    auto* button = world.Find("Canvas/Go")->GetComponent<sk::Button>();
    // Only the target goes away. The button belongs to Canvas/Go, so the pointer taken above stays
    // valid after the step.
    world.Destroy(world.Find("Logic"));
    world.Step();
    // The Receiver and its log went with Logic, so there is no record left to inspect. What is
    // checked is that pressing the button returns normally.
    EXPECT_NO_FATAL_FAILURE(button->Press());
}

// One faulty onClick value and the message it must produce. The name becomes the last part of the
// test's name, so it has to be unique in the list and made of letters, digits or underscores.
struct BadCall {
    const char* name;
    const char* calls;
    const char* expected;   // part of the message
};

// Calls already derives from the gtest Test class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class BadCalls : public Calls, public ::testing::WithParamInterface<BadCall> {};

// Each message must let an author find the mistake: the scene file, the path of the object, the
// field, and the reason specific to the case.
TEST_P(BadCalls, FailTheWholeLoadNamingFileObjectFieldAndCall) {
    ButtonScene(GetParam().calls);
    const std::string err = Load("Menu");
    EXPECT_NE(err.find("Menu.json"), std::string::npos) << err;
    EXPECT_NE(err.find("Canvas/Go"), std::string::npos) << err;
    EXPECT_NE(err.find("onClick"), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().expected), std::string::npos) << err;
    // Logic and Canvas are valid in every case and the world starts empty, so a count of zero
    // shows that one bad call discards the valid objects as well.
    EXPECT_EQ(world.objectCount(), 0u) << "nothing is half-loaded";
}

// Each entry breaks one thing in an otherwise loadable scene. In wrongComponent the target exists
// but carries no Receiver, and in argObjectLacksComponent Logic exists but has no PanelAnimation.
// The expected texts are matched as substrings, so the wording around them may change freely.
const std::vector<BadCall> kBadCalls = {
    {"missingTarget", R"([{"target": "Nobody", "method": "Ping"}])", "no object at 'Nobody'"},
    {"unknownMethod", R"([{"target": "Logic", "method": "Fly"}])", "offers 'Fly'"},
    {"wrongComponent", R"([{"target": "Canvas/Pop", "component": "Receiver", "method": "SetFlag", "arg": true}])",
     "has no component 'Receiver'"},
    {"argForNoArgMethod", R"([{"target": "Logic", "method": "Ping", "arg": 1}])", "takes no argument"},
    {"missingArg", R"([{"target": "Logic", "method": "SetFlag"}])", "needs an 'arg'"},
    {"wrongArgType", R"([{"target": "Logic", "method": "SetCount", "arg": "three"}])", "a whole number"},
    {"argObjectMissing", R"([{"target": "Logic", "method": "Animate", "arg": {"object": "Canvas/Nope"}}])",
     "no object at 'Canvas/Nope'"},
    {"argObjectLacksComponent", R"([{"target": "Logic", "method": "Animate", "arg": {"object": "Logic"}}])",
     "lacks the component"},
    {"unknownKey", R"([{"target": "Logic", "method": "Ping", "when": "now"}])", "unknown key 'when'"},
    {"notAList", R"({"target": "Logic", "method": "Ping"})", "expected a list"},
};
// Uses the case name in place of an index, so a failure reads as ending in /missingTarget rather
// than /0.
INSTANTIATE_TEST_SUITE_P(UI, BadCalls, ::testing::ValuesIn(kBadCalls), [](auto& i) { return i.param.name; });

TEST_F(Calls, PanelMotionsAndTransitionsComeFromData) {
    Scene("Menu", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Shop", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "Image"},
           {"type": "PanelAnimation", "playInOnEnable": false,
            "in": {"edge": "Bottom", "duration": 0.5, "ease": "linear"},
            "out": {"scale": 0.5, "alpha": 0, "duration": 0.25, "ease": "easeInBack"}},
           {"type": "TransitionEffect", "effect": "Wipe", "edge": "Right", "wipeDistance": 100, "hiddenAtStart": true}]}]})");
    ASSERT_EQ(Load("Menu"), "");
    auto* a = world.Find("Canvas/Shop")->GetComponent<sk::PanelAnimation>();
    EXPECT_EQ(a->inMotion.edge, sk::ScreenEdge::Bottom);
    // The data gives only an edge for "in", so the scaling of the default play-in must not leak
    // into it.
    EXPECT_FALSE(a->inMotion.useScale) << "a motion given in data has only what it says";
    EXPECT_EQ(a->outMotion.ease, sk::Ease::InBack);
    EXPECT_TRUE(a->outMotion.useAlpha);
    // A single number in the data sets both axes.
    EXPECT_EQ(a->outMotion.scale, glm::vec2(0.5f));
    EXPECT_NE(a->GetComponent<sk::CanvasGroup>(), nullptr) << "a fading motion brings its group";
    // Hidden at start: moved 100 units to the right and transparent.
    auto* rt = a->GetComponent<sk::RectTransform>();
    // The panel is authored at (0, 0), and the Wipe towards Right with distance 100 gives the
    // hidden position (100, 0).
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(100.0f, 0.0f));
    EXPECT_FLOAT_EQ(a->GetComponent<sk::CanvasGroup>()->alpha, 0.0f);
    // From below the screen's bottom edge, halfway up after half the time.
    a->Reset();
    a->PlayIn();
    ui().Layout();
    // Screen y grows upwards, so a top edge at 0 means the panel sits just below the screen.
    EXPECT_NEAR(rt->screenRect().max.y, 0.0f, 1e-3f);
    world.RunFrames(15);
    // With a height of 300 and its top at 0, the panel's centre starts at y -150, which is 510
    // below the screen centre at 360. Fifteen frames of 1/60 s are half of the 0.5 s duration, and
    // the linear ease leaves half the distance: -255.
    EXPECT_NEAR(rt->anchoredPosition.y, -255.0f, 1e-2f);

    Scene("Bad", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Shop", "components": [{"type": "PanelAnimation", "in": {"ease": "wobbly"}}]}]})");
    const std::string err = Load("Bad");
    EXPECT_NE(err.find("Canvas/Shop"), std::string::npos) << err;
    EXPECT_NE(err.find("'in'"), std::string::npos) << err;
    // The data never mentions this name, so finding it shows that the message lists the accepted
    // eases.
    EXPECT_NE(err.find("\"easeOutBack\""), std::string::npos) << err;
}

TEST_F(Calls, WidgetFieldsLoadFromDataWithClearErrors) {
    Scene("Bad", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Gauge", "components": [{"type": "Image", "fillMethod": "Spiral"}]}]})");
    const std::string err = Load("Bad");
    EXPECT_NE(err.find("Canvas/Gauge"), std::string::npos) << err;
    EXPECT_NE(err.find("fillMethod"), std::string::npos) << err;
    // As with eases, the message must offer the valid values and not just reject "Spiral".
    EXPECT_NE(err.find("\"Radial360\""), std::string::npos) << err;

    Scene("Ok", R"({"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 3}], "children": [
        {"name": "Gauge", "components": [{"type": "RectTransform", "stretch": true},
           {"type": "Image", "sprite": "icons/ring", "fillAmount": 0.25, "fillMethod": "Radial360", "color": [1, 0, 0, 0.5]}]},
        {"name": "Title", "components": [{"type": "Text", "text": "Skarvel", "fontSize": 40, "alignment": "MiddleCenter"}]}]})");
    // Loaded into the same world after the failed "Bad" scene, so this also shows that a failed
    // load does not block the next one.
    ASSERT_EQ(Load("Ok"), "");
    auto* img = world.Find("Canvas/Gauge")->GetComponent<sk::Image>();
    EXPECT_EQ(img->sprite.name, "icons/ring");
    EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
    // The colour is given here as an array of red, green, blue and alpha; the button scene uses
    // the hex form.
    EXPECT_EQ(img->color, (sk::Color{1, 0, 0, 0.5f}));
    ui().Layout();
    // "stretch" makes the rect fill its parent. The parent is a root canvas, so the result is the
    // whole 1280x720 screen.
    EXPECT_EQ(img->GetComponent<sk::RectTransform>()->screenRect(), (sk::UIRect{{0, 0}, {1280, 720}}));
    auto* title = world.Find("Canvas/Title")->GetComponent<sk::Text>();
    EXPECT_EQ(title->text, "Skarvel");
    EXPECT_EQ(title->alignment, sk::TextAnchor::MiddleCenter);
    EXPECT_NE(title->GetComponent<sk::RectTransform>(), nullptr) << "a graphic brings its own rect";
}

}  // namespace
}  // namespace uitest
