// Hit testing in draw order and the pointer's path through widgets: press, release, click,
// drag, hover; what blocks the pointer and what lets it through.

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerButton.h"
#include "engine/ui/ScrollList.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace uitest {
namespace {

class Pointer : public UIWorld {
protected:
    void SetUp() override {
        UIWorld::SetUp();
        canvas = MakeCanvas();
        back = MakeButton(canvas->gameObject(), "Back", {0, 0}, {200, 200});
        front = MakeButton(canvas->gameObject(), "Front", {50, 0}, {100, 100});
        back->onClick.AddListener([this] { ++backClicks; });
        front->onClick.AddListener([this] { ++frontClicks; });
    }
    sk::Canvas* canvas = nullptr;
    sk::Button* back = nullptr;
    sk::Button* front = nullptr;
    int backClicks = 0, frontClicks = 0;
};

TEST_F(Pointer, TheTopmostTargetTakesTheClickAndNothingBehindIt) {
    ui().Tap(At({60, 0}));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    ui().Tap(At({-60, 0}));
    EXPECT_EQ(backClicks, 1);
    ui().Tap(At({400, 0}));   // empty screen
    EXPECT_EQ(frontClicks + backClicks, 2);
}

TEST_F(Pointer, SiblingOrderAndCanvasOrderDecideWhatIsOnTop) {
    front->transform().SetSiblingIndex(0);   // now drawn first, under the back button
    ui().Tap(At({60, 0}));
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);
    // A canvas with a higher sorting order covers every lower one, whatever the creation order.
    sk::Canvas* over = MakeCanvas("Over", 5);
    sk::Button* top = MakeButton(over->gameObject(), "Top", {0, 0}, {40, 40});
    int topClicks = 0;
    top->onClick.AddListener([&] { ++topClicks; });
    canvas->sortingOrder = 10;
    ui().Tap(At({0, 0}));
    EXPECT_EQ(topClicks, 0);
    canvas->sortingOrder = 0;
    ui().Tap(At({0, 0}));
    EXPECT_EQ(topClicks, 1);
}

TEST_F(Pointer, ClicksReachTheButtonThroughItsLabelButNotThroughATransparentCover) {
    auto* label = MakeRect(front->gameObject(), "Label", {0, 0}, {80, 30})->gameObject().AddComponent<sk::Text>();
    label->text = "Go";
    ui().Tap(At({50, 0}));
    EXPECT_EQ(frontClicks, 1);
    // A graphic that is no raycast target lets the pointer through to what is below.
    sk::Image* glass = MakeImage(canvas->gameObject(), "Glass", {0, 0}, {600, 600});
    glass->raycastTarget = false;
    ui().Tap(At({50, 0}));
    EXPECT_EQ(frontClicks, 2);
    // A raycast target with no handler still blocks everything behind it.
    glass->raycastTarget = true;
    ui().Tap(At({50, 0}));
    EXPECT_EQ(frontClicks, 2);
    EXPECT_EQ(ui().Raycast(At({50, 0})), &glass->gameObject());
    // So does nothing once its group lets the pointer through.
    glass->gameObject().AddComponent<sk::CanvasGroup>()->blocksRaycasts = false;
    ui().Tap(At({50, 0}));
    EXPECT_EQ(frontClicks, 3);
}

TEST_F(Pointer, AReleaseOffTheButtonOrAfterItWasDisabledDoesNotClick) {
    ui().PointerDown(0, At({60, 0}));
    ui().PointerMove(0, At({300, 0}));
    ui().PointerUp(0, At({300, 0}));
    EXPECT_EQ(frontClicks, 0);
    // Pressed on the front button, released on the back one: neither clicks.
    ui().PointerDown(0, At({60, 0}));
    ui().PointerUp(0, At({-60, 0}));
    EXPECT_EQ(frontClicks + backClicks, 0);
    ui().PointerDown(0, At({60, 0}));
    front->interactable = false;
    ui().PointerUp(0, At({60, 0}));
    EXPECT_EQ(frontClicks, 0);
    // A button that is not interactable still covers the one behind it.
    ui().Tap(At({60, 0}));
    EXPECT_EQ(frontClicks + backClicks, 0);
    front->gameObject().SetActive(false);
    ui().Tap(At({60, 0}));
    EXPECT_EQ(backClicks, 1);
}

TEST_F(Pointer, ACanvasGroupThatIsNotInteractableStopsClicksBelowIt) {
    auto* group = canvas->gameObject().AddComponent<sk::CanvasGroup>();
    group->interactable = false;
    ui().Tap(At({60, 0}));
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(front->state(), sk::SelectionState::Disabled);
    group->interactable = true;
    ui().Tap(At({60, 0}));
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(Pointer, TheButtonTintFollowsHoverPressAndDisabledStates) {
    front->colors.fadeDuration = 0.0f;
    front->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1.0f};
    front->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    front->colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    auto* g = front->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    world.Step();
    EXPECT_EQ(g->tint(), sk::Color::White());
    ui().PointerMove(0, At({60, 0}));
    world.Step();
    EXPECT_EQ(g->tint(), front->colors.highlightedColor);
    ui().PointerDown(0, At({60, 0}));
    world.Step();
    EXPECT_EQ(g->tint(), front->colors.pressedColor);
    ui().PointerUp(0, At({60, 0}));
    front->interactable = false;
    world.Step();
    EXPECT_EQ(g->tint(), front->colors.disabledColor);
    ui().PointerMove(0, At({400, 0}));
    front->interactable = true;
    world.Step();
    EXPECT_EQ(g->tint(), sk::Color::White());
}

TEST_F(Pointer, AHoldButtonReportsDownAndUpAndHowLongItWasHeld) {
    auto* hold = MakeImage(canvas->gameObject(), "Hold", {-400, 0}, {80, 80})->gameObject().AddComponent<sk::PointerButton>();
    std::vector<std::string> log;
    hold->onPointerDown.AddListener([&] { log.push_back("down"); });
    hold->onPointerUp.AddListener([&] { log.push_back("up"); });
    hold->onClick.AddListener([&] { log.push_back("click"); });
    ui().PointerDown(3, At({-400, 0}));
    EXPECT_TRUE(hold->isHeld());
    world.RunFrames(18);
    EXPECT_NEAR(hold->heldSeconds(), 0.3, 1e-6);
    // The finger slides off before lifting: up still comes, the click does not.
    ui().PointerMove(3, At({0, 300}));
    ui().PointerUp(3, At({0, 300}));
    EXPECT_FALSE(hold->isHeld());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    ui().Tap(At({-400, 0}), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "down", "up", "click"}));
}

TEST_F(Pointer, DraggingAListFromARowButtonScrollsItInsteadOfClicking) {
    sk::RectTransform* view = MakeRect(canvas->gameObject(), "View", {0, 250}, {200, 100});
    view->gameObject().AddComponent<sk::Image>();
    auto* scroll = view->gameObject().AddComponent<sk::ScrollList>();
    sk::RectTransform* content = MakeRect(view->gameObject(), "Content", {0, 0}, {200, 300}, {0.5f, 1.0f});
    scroll->content.Reset(content);
    sk::Button* row = MakeButton(content->gameObject(), "Row", {0, -50}, {200, 100});
    row->GetComponent<sk::RectTransform>()->anchorMin = row->GetComponent<sk::RectTransform>()->anchorMax = {0.5f, 1.0f};
    int rowClicks = 0;
    row->onClick.AddListener([&] { ++rowClicks; });
    const glm::vec2 start = At({0, 250});
    ui().Tap(start);   // a plain tap on the row clicks it
    EXPECT_EQ(rowClicks, 1);
    ui().PointerDown(1, start);
    ui().PointerMove(1, start + glm::vec2(0, 5));     // under the drag threshold
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);
    ui().PointerMove(1, start + glm::vec2(0, 60));    // finger up: the list shows what lies below
    ui().PointerUp(1, start + glm::vec2(0, 60));
    EXPECT_EQ(rowClicks, 1);
    EXPECT_LT(scroll->normalizedPosition().y, 1.0f);
    EXPECT_FALSE(row->isPointerDown());
}

TEST_F(Pointer, APressThatNeverEndedIsReleasedBeforeTheNextOne) {
    ui().PointerDown(0, At({60, 0}));
    ui().PointerDown(0, At({60, 0}));   // the up was lost: it is played first, and clicks
    EXPECT_EQ(frontClicks, 1);
    EXPECT_TRUE(front->isPointerDown());
    ui().PointerUp(0, At({60, 0}));
    EXPECT_EQ(frontClicks, 2);
    ui().PointerUp(0, At({60, 0}));     // a second up without a press does nothing
    EXPECT_EQ(frontClicks, 2);
}

TEST_F(Pointer, AClickThatDestroysItsOwnButtonIsSafe) {
    front->onClick.AddListener([this] { world.Destroy(&front->gameObject()); });
    ui().Tap(At({60, 0}));
    world.Step();
    EXPECT_EQ(world.Find("Canvas/Front"), nullptr);
    ui().Tap(At({60, 0}));
    EXPECT_EQ(backClicks, 1);
}

TEST_F(Pointer, DevicePointersArriveInWindowCoordinatesThroughTheSource) {
    std::vector<sk::PointerSample> next;
    ui().SetPointerSource([&](std::vector<sk::PointerSample>& out) { out = next; });
    // Window y runs downwards: 360 - 0 is the canvas centre line.
    next = {{0, {700.0f, 360.0f}, true}};
    world.Step();
    EXPECT_TRUE(front->isPointerDown());
    EXPECT_TRUE(ui().IsPointerOverUI(0));
    next = {{0, {700.0f, 360.0f}, false}};
    world.Step();
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(Pointer, TheMouseAndFingersOfTheInputSystemWorkTheWidgets) {
    auto& script = sk::Input::Find(world)->AddSource<sk::ScriptedInput>();
    // Window pixels, y down: (700, 360) is canvas (60, 0), on the front button.
    script.PointerDown({700.0f, 360.0f});
    world.Step();
    EXPECT_TRUE(front->isPointerDown());
    script.PointerUp({700.0f, 360.0f});
    world.Step();
    EXPECT_EQ(frontClicks, 1);
    script.TouchDown(7, {580.0f, 360.0f});
    world.Step();
    EXPECT_TRUE(back->isPointerDown());
    script.TouchUp(7, {580.0f, 360.0f});
    world.Step();
    EXPECT_EQ(backClicks, 1);
    // A touch screen reports the same tap as a finger and as the mouse: it clicks once.
    script.TouchDown(8, {700.0f, 360.0f});
    script.PointerDown({700.0f, 360.0f});
    world.Step();
    script.TouchUp(8, {700.0f, 360.0f});
    script.PointerUp({700.0f, 360.0f});
    world.Step();
    world.Step();
    EXPECT_EQ(frontClicks, 2);
    // Laid-out rects are what the input layer's screen areas read.
    glm::vec2 min, max;
    ASSERT_TRUE(world.Get<sk::ScreenAreaSource>()->ScreenAreaOf(front->gameObject(), min, max));
    EXPECT_EQ(min, glm::vec2(640.0f, 310.0f));
}

TEST_F(Pointer, ClickPressesAButtonOnlyWhenAPlayerCouldSeeAndReachIt) {
    EXPECT_TRUE(ui().Click(*front));
    EXPECT_EQ(frontClicks, 1);
    MakeImage(canvas->gameObject(), "Cover", {50, 0}, {120, 120});
    EXPECT_FALSE(ui().Click(*front));
    EXPECT_EQ(frontClicks, 1);
}

}  // namespace
}  // namespace uitest
