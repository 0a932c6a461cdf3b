// Sliders, toggles and their groups, dropdowns: values set by code and by the pointer, and the
// events they raise.

#include "UIFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace uitest {
namespace {

// Exercises sliders, toggles, dropdowns, scrolling lists and text fields by building them on a
// fresh canvas and then driving them through setters, simulated pointer calls or scripted input.
// Listeners append to local or fixture logs, so a test can check which events were raised and in
// what order as well as the final value. Direct ui() calls act at once, while scripted keys and
// text need a world.Step() to arrive, and rectangles are read after ui().Layout() or a pointer
// call. The text tests stack their fixtures: a canvas first, then an input source and a field on
// top of it.
class Widgets : public UIWorld {
protected:
    void SetUp() override {
        UIWorld::SetUp();
        canvas = MakeCanvas();
    }
    // A horizontal slider 200 units wide at the centre, with a fill and a handle in a track.
    sk::Slider* MakeSlider() {
        // The track carries an image, so the pointer has something to press; the slider sits on
        // the same object and measures the pointer against this 200 unit width.
        sk::Image* bg = MakeImage(canvas->gameObject(), "Slider", {0, 0}, {200, 20});
        auto* s = bg->gameObject().AddComponent<sk::Slider>();
        // The zero size is only a starting value: the slider stretches the fill to match its value
        // when the layout runs. The handle keeps its own width of 10.
        sk::RectTransform* fill = MakeRect(bg->gameObject(), "Fill", {0, 0}, {0, 0});
        fill->gameObject().AddComponent<sk::Image>();
        sk::RectTransform* handle = MakeRect(bg->gameObject(), "Handle", {0, 0}, {10, 0});
        handle->gameObject().AddComponent<sk::Image>();
        s->fillRect.Reset(fill);
        s->handleRect.Reset(handle);
        return s;
    }
    sk::Toggle* MakeToggle(const std::string& name, glm::vec2 pos, sk::ToggleGroup* group, bool on) {
        sk::Image* box = MakeImage(canvas->gameObject(), name, pos, {40, 40});
        sk::Image* check = MakeImage(box->gameObject(), "Check", {0, 0}, {30, 30});
        auto* t = box->gameObject().AddComponent<sk::Toggle>();
        t->graphic.Reset(check);
        // The starting state is set silently before the toggle joins its group, so the group
        // receives a toggle that is already on or off. A null group leaves the toggle on its own.
        t->SetIsOnWithoutNotify(on);
        t->SetGroup(group);
        return t;
    }
    sk::Canvas* canvas = nullptr;
};

TEST_F(Widgets, SliderValueIsClampedRoundedAndReportedOnlyWhenItChanges) {
    sk::Slider* s = MakeSlider();
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // The first call changes the value and is reported, the repeat of 4 is not, and 25 is clamped
    // to the maximum and reported as 10.
    s->SetValue(4.0f);
    s->SetValue(4.0f);
    s->SetValue(25.0f);
    // This moves the value to 2 without an entry in seen. The next call rounds 6.6 to 7, which
    // differs from 2 and so is reported.
    s->SetValueWithoutNotify(2.0f);
    s->wholeNumbers = true;
    s->SetValue(6.6f);
    EXPECT_EQ(seen, (std::vector<float>{4.0f, 10.0f, 7.0f}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.7f);
    // The fill spans the track up to the value, the handle sits on it.
    ui().Layout();
    const sk::UIRect fill = s->fillRect->screenRect();
    // The track is centred at 640 and runs from 540 to 740. A normalized value of 0.7 covers 140
    // of its 200 units, so the fill ends at 680.
    EXPECT_NEAR(fill.min.x, 540.0f, 1e-3f);
    EXPECT_NEAR(fill.max.x, 680.0f, 1e-3f);
    EXPECT_NEAR(s->handleRect->screenRect().center().x, 680.0f, 1e-3f);
}

TEST_F(Widgets, SliderFollowsThePointerFromThePressOn) {
    sk::Slider* s = MakeSlider();
    // The press alone sets the value: -50 lies 50 units from the left end at -100, and 50 / 200 =
    // 0.25. In the same way x = 50 gives 150 / 200 = 0.75.
    ui().PointerDown(0, At({-50, 0}));
    EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
    ui().PointerMove(0, At({50, 40}));   // off the slider vertically: still following
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    // Past the right end the value stays at the maximum instead of growing with the distance.
    ui().PointerMove(0, At({500, 0}));
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    ui().PointerUp(0, At({500, 0}));
    // Once the slider is not interactable, a press at its left end, which would otherwise give 0,
    // leaves the value at 1.
    s->interactable = false;
    ui().PointerDown(0, At({-100, 0}));
    ui().PointerUp(0, At({-100, 0}));
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
}

TEST_F(Widgets, ToggleGroupKeepsExactlyOneOnUnlessSwitchingOffIsAllowed) {
    auto* groupObj = world.CreateObject("Group", &canvas->transform());
    auto* group = groupObj->AddComponent<sk::ToggleGroup>();
    sk::Toggle* solo = MakeToggle("TogSolo", {-100, 0}, group, true);
    sk::Toggle* multi = MakeToggle("TogMulti", {100, 0}, group, false);
    std::vector<std::string> log;
    solo->onValueChanged.AddListener([&](bool on) { log.push_back(std::string("solo ") + (on ? "on" : "off")); });
    multi->onValueChanged.AddListener([&](bool on) { log.push_back(std::string("multi ") + (on ? "on" : "off")); });
    // Switching one on turns the other off first, so listeners hear "solo off" before "multi on".
    // Code that reacts to the first event must not assume the new choice has been reported yet.
    ui().Tap(At({100, 0}));
    EXPECT_TRUE(multi->isOn());
    EXPECT_FALSE(solo->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"solo off", "multi on"}));
    // The one that is on cannot be switched off by a click nor by code.
    ui().Tap(At({100, 0}));
    // The refusal is silent too: the log stays at two entries, so listeners never hear a change
    // that did not last.
    multi->SetIsOn(false);
    EXPECT_TRUE(multi->isOn());
    EXPECT_EQ(log.size(), 2u);
    // Its check mark shows exactly while it is on.
    EXPECT_TRUE(multi->graphic->enabled());
    EXPECT_FALSE(solo->graphic->enabled());
    // With switching off allowed, the same click that was refused above turns the last toggle off
    // and leaves the group with none on.
    group->allowSwitchOff = true;
    ui().Tap(At({100, 0}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Widgets, AToggleOutsideAGroupFlipsOnEveryClick) {
    sk::Toggle* t = MakeToggle("Cube", {0, 0}, nullptr, false);
    int changes = 0;
    t->onValueChanged.AddListener([&](bool) { ++changes; });
    // Three clicks from off go on, off, on. With no group to hold it, each click is a real change
    // and raises one event.
    ui().Tap(At({0, 0}));
    ui().Tap(At({0, 0}));
    ui().Tap(At({0, 0}));
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(changes, 3);
}

TEST_F(Widgets, DropdownOpensChoosesARowAndClosesOnAClickElsewhere) {
    sk::Image* box = MakeImage(canvas->gameObject(), "Players", {0, 100}, {160, 30});
    auto* caption = MakeRect(box->gameObject(), "Label", {0, 0}, {150, 30})->gameObject().AddComponent<sk::Text>();
    auto* d = box->gameObject().AddComponent<sk::Dropdown>();
    // The caption is connected before the options are added, and it shows the first option, "2",
    // without any selection having been made.
    d->captionText.Reset(caption);
    d->AddOptions(std::vector<std::string>{"2", "3", "4"});
    sk::Button* behind = MakeButton(canvas->gameObject(), "Behind", {0, 40}, {300, 60});
    int behindClicks = 0;
    behind->onClick.AddListener([&] { ++behindClicks; });
    std::vector<int> chosen;
    d->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    EXPECT_EQ(caption->text, "2");

    ui().Tap(At({0, 100}));
    ASSERT_TRUE(d->expanded());
    const auto rows = d->ItemRects();
    ASSERT_EQ(rows.size(), 3u);
    // The open list hangs below the box, over the button there, which does not get the click.
    ui().Tap(rows[2].center());
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(caption->text, "4");
    EXPECT_EQ(behindClicks, 0);

    ui().Tap(At({0, 100}));
    ui().Tap(At({500, -300}));   // anywhere else: closes, chooses nothing, clicks nothing
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(chosen.size(), 1u);
    // With the list closed nothing lies over the button any more, so a tap on it counts. This also
    // shows that the earlier zero came from the list covering it.
    ui().Tap(At({0, 40}));
    EXPECT_EQ(behindClicks, 1);
    // An index past the end leaves the value at 2, the last of the three options.
    d->SetValue(99);
    EXPECT_EQ(d->value(), 2);
    // Near the bottom of the screen the list opens upwards, still on screen.
    box->GetComponent<sk::RectTransform>()->anchoredPosition = {0, -340};
    // The box is 30 high and centred 340 below the middle, so it spans 5 to 35 on a screen 720
    // high. Three rows cannot fit in the 5 units beneath it.
    ui().Tap(At({0, -340}));
    ASSERT_TRUE(d->expanded());
    const auto up = d->ItemRects();
    EXPECT_GE(up.back().min.y, box->GetComponent<sk::RectTransform>()->screenRect().max.y);
    EXPECT_LE(up.back().max.y, 720.0f);
}

TEST_F(Widgets, AScrollbarAndItsListMoveEachOther) {
    sk::RectTransform* view = MakeRect(canvas->gameObject(), "Tiles", {0, 0}, {400, 100});
    view->gameObject().SetActive(false);   // wired up before it wakes, as a scene is
    auto* scroll = view->gameObject().AddComponent<sk::ScrollList>();
    scroll->horizontal = true;
    scroll->vertical = false;
    sk::RectTransform* content = MakeRect(view->gameObject(), "Content", {0, 0}, {1600, 100}, {0.0f, 0.5f});
    scroll->content.Reset(content);
    sk::Image* track = MakeImage(canvas->gameObject(), "Bar", {0, -100}, {400, 20});
    auto* bar = track->gameObject().AddComponent<sk::Scrollbar>();
    sk::RectTransform* handle = MakeRect(track->gameObject(), "Handle", {0, 0}, {0, 0});
    handle->gameObject().AddComponent<sk::Image>();
    bar->handleRect.Reset(handle);
    scroll->horizontalScrollbar.Reset(bar);
    view->gameObject().SetActive(true);
    ui().Layout();
    // The view shows 400 of the content's 1600 units, and 400 / 1600 = 0.25.
    EXPECT_FLOAT_EQ(bar->size, 0.25f) << "the handle shows the visible share";
    bar->SetValue(1.0f);
    ui().Layout();
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 1.0f);
    // At the far end the content has moved by the full 1200 units that do not fit, so its right
    // edge meets the view's right edge.
    EXPECT_NEAR(content->screenRect().max.x, view->screenRect().max.x, 1e-3f);
    // The other direction: moving the list updates the bar's value at once, before any layout.
    // Only the handle's rectangle has to wait for the layout.
    scroll->SetNormalizedPosition({0.5f, 0.0f});
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    ui().Layout();
    // The handle takes a quarter of the 400 unit track, 100, which leaves 300 to travel. Half of
    // that puts its left edge at 440 + 150 = 590 and its centre at 640.
    EXPECT_NEAR(handle->screenRect().center().x, 640.0f, 1e-3f);
}

TEST_F(Widgets, TheMouseWheelScrollsTheListUnderThePointer) {
    sk::Image* view = MakeImage(canvas->gameObject(), "Shop", {0, 0}, {200, 100});
    auto* scroll = view->gameObject().AddComponent<sk::ScrollList>();
    sk::RectTransform* content = MakeRect(view->gameObject(), "Content", {0, 0}, {200, 500}, {0.5f, 1.0f});
    scroll->content.Reset(content);
    ui().Layout();
    ui().Scroll(At({0, 0}), {0, -1});   // one notch towards the player: further down the list
    // The content is 500 high in a view of 100, so 400 units can scroll. One notch moves 40 of
    // them, taking the position from 1, the top, down to 0.9.
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f - 40.0f / 400.0f);
    ui().Scroll(At({300, 0}), {0, -1});   // not over the list
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.9f);
    // Ten notches back would be 400 units where only 40 remain, so the position stops at 1.
    ui().Scroll(At({0, 0}), {0, 10});
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);
}

class TextEntry : public Widgets {
protected:
    void SetUp() override {
        Widgets::SetUp();
        script = &sk::Input::Find(world)->AddSource<sk::ScriptedInput>();
        sk::Image* box = MakeImage(canvas->gameObject(), "Count", {0, 0}, {200, 40});
        label = MakeRect(box->gameObject(), "Text", {0, 0}, {190, 40})->gameObject().AddComponent<sk::Text>();
        hint = MakeRect(box->gameObject(), "Hint", {0, 0}, {190, 40})->gameObject().AddComponent<sk::Text>();
        // Neither text takes the pointer, so a press in the middle lands on the box that holds the
        // field.
        hint->raycastTarget = label->raycastTarget = false;
        field = box->gameObject().AddComponent<sk::InputField>();
        field->textComponent.Reset(label);
        field->placeholder.Reset(hint);
        field->onValueChanged.AddListener([this](std::string v) { values.push_back(v); });
        field->onEndEdit.AddListener([this](std::string v) { ended.push_back(v); });
        world.Step();
    }
    // The world outlives this fixture's members: a field still being edited would report its end
    // into them while the world goes.
    void TearDown() override {
        // The filter tests finish while the field is still being edited, so this matters for them.
        // Both listeners capture this fixture, whose vectors are destroyed before the base part
        // that the world comes from.
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
    }
    sk::ScriptedInput* script = nullptr;
    sk::InputField* field = nullptr;
    sk::Text* label = nullptr;
    sk::Text* hint = nullptr;
    std::vector<std::string> values, ended;
};

TEST_F(TextEntry, AClickStartsEditingTypedTextIsAddedAndEnterEnds) {
    EXPECT_TRUE(hint->enabled());
    script->Type("AB");   // typed before the field has the keyboard: ignored
    world.Step();
    ui().Tap(At({0, 0}));
    EXPECT_TRUE(field->isFocused());
    // All four characters arrive in one frame and raise a single change event, which is why values
    // gets one entry for them and one for the backspace.
    script->Type("A4 é");
    world.Step();
    EXPECT_EQ(field->text(), "A4 é");
    EXPECT_EQ(label->text, "A4 é|") << "the caret shows while editing";
    // Backspace removes a whole character: é takes two bytes in UTF-8, and both go.
    script->Tap(sk::Key::Backspace);
    world.Step();
    EXPECT_EQ(field->text(), "A4 ");
    script->Tap(sk::Key::Enter);
    world.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(label->text, "A4 ");
    EXPECT_EQ(values, (std::vector<std::string>{"A4 é", "A4 "}));
    EXPECT_EQ(ended, (std::vector<std::string>{"A4 "}));
    EXPECT_FALSE(hint->enabled());
}

TEST_F(TextEntry, APressElsewhereEndsEditing) {
    ui().Tap(At({0, 0}));
    // Unlike script->Type, this puts the text straight into the field, so no frame has to run
    // before the next check.
    field->Type("x");
    ui().Tap(At({400, 200}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"x"}));
    field->Type("y");   // no longer editing
    EXPECT_EQ(field->text(), "x");
}

// One row of the filter table. A limit of 0 means no limit, and name becomes part of the test's
// name, so it must be unique and use only letters, digits and underscores.
struct FilterCase {
    const char* name;
    sk::InputContent content;
    int limit;
    const char* typed;
    const char* expected;
};

// TextEntry is already a test fixture, so only the parameter interface is added. Each case runs
// SetUp again and starts with an empty field.
class TextFilter : public TextEntry, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(TextFilter, KeepsOnlyWhatTheFieldAccepts) {
    field->contentType = GetParam().content;
    field->characterLimit = GetParam().limit;
    // Typing is ignored unless the field is being edited, so it is activated here without a click.
    // The type and the limit are set first, because they filter text as it comes in.
    field->ActivateInputField();
    field->Type(GetParam().typed);
    EXPECT_EQ(field->text(), GetParam().expected);
}

// Rejected characters are dropped one by one and the rest is kept. A minus counts only at the
// start, so "a1b2-3" gives "123" while "-12" stays whole, and the second point of "1.2.5" goes but
// its 5 remains. The limit case keeps three letters that take six bytes.
const std::vector<FilterCase> kFilters = {
    {"integerDropsLetters", sk::InputContent::IntegerNumber, 0, "a1b2-3", "123"},
    {"integerLeadingMinus", sk::InputContent::IntegerNumber, 0, "-12", "-12"},
    {"decimalOnePoint", sk::InputContent::DecimalNumber, 0, "1.2.5", "1.25"},
    {"alphanumeric", sk::InputContent::Alphanumeric, 0, "room #1!", "room1"},
    {"limitCountsCharactersNotBytes", sk::InputContent::Standard, 3, "éèàü", "éèà"},
    {"noControlCharacters", sk::InputContent::Standard, 0, "a\tb\nc", "abc"},
};
INSTANTIATE_TEST_SUITE_P(UI, TextFilter, ::testing::ValuesIn(kFilters), [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace uitest
