// The menus at a desk without the mouse: arrows, Tab and Enter, and a gamepad's d-pad, A and B
// move a visible focus and press through the real input; the controls page; the name field's
// Enter; the level strip on the wheel; the floor letters.

#include <string>

#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UINavigator.h"
#include "engine/ui/UISystem.h"
#include "game/LevelLaunchRequest.h"
#include "gamefixture/UiDriver.h"
#include "levels/ControlsPage.h"
#include "player/TouchControls.h"

namespace skarvel::test {
namespace {

// A widget counts as shown when the world finds an object at its path; nothing else is asked of
// it, so the tests read a closed panel from the lookup coming back null.
bool Shown(HeadlessGame& g, const std::string& path) { return g.World().Find(path) != nullptr; }

// A menu that is ready for keys: an existing player's save with five attempts, so no tutorial
// stands in the way, driven through the same input as a player's. The level index picks which
// floors are open.
class Desk : public ::testing::Test {
protected:
    // The calendar comes up three seconds after the first menu, so 3.2 s is just late enough to
    // meet it and close it here. Left open, it would lie over the menu and hold the focus that the
    // tests expect on the main buttons.
    explicit Desk(int indexLevel = 0) : game(SaveWith(indexLevel, {{"NbEssai", 5}})), ui(game) {
        game.RunFor(3.2);
        if (Shown(game, "DailyCalendarPopup/Panel")) ui.Tap(sk::Key::Escape);
        game.RunFor(0.2);
    }
    // Gives the path of the widget inside the visible frame. Three cases give the empty string: no
    // navigator in the world, nothing focused, and a focus that is held but not shown, so a test
    // for "" covers them all.
    std::string Focused() {
        auto* nav = sk::UINavigator::Find(game.World());
        return nav && nav->focused() && nav->focusShown() ? PathOf(&nav->focused()->gameObject()) : "";
    }
    // Starts A1 by a launch request rather than through the tiles, then waits for both scenes a
    // level is made of: MainGame and its floor, here A. Going on with only one loaded would leave
    // the level incomplete.
    void InLevel() {
        std::string why;
        ASSERT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
        ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame") && game.IsLoaded("A"); }));
        game.RunFor(4.0);
    }
    // Must stay declared before the driver, which is built on it: members are initialised in
    // declaration order.
    HeadlessGame game;
    UiDriver ui;
};

// The first arrow only brings the frame up on the main button and moves nothing, so Down twice
// ends on BtnOnline, one step below BtnSolo. Enter then presses whatever the frame is on.
TEST_F(Desk, ArrowsMoveAVisibleFocusThatEnterPresses) {
    EXPECT_EQ(Focused(), "") << "no frame until a key asks for it";
    ui.Tap(sk::Key::Down);
    EXPECT_EQ(Focused(), "CanvasMenu/PanelButton/BtnSolo") << "the first key shows the main button";
    EXPECT_TRUE(Shown(game, "UIFocusFrame"));
    ui.Tap(sk::Key::Down);
    EXPECT_EQ(Focused(), "CanvasMenu/PanelButton/BtnOnline");
    ui.Tap(sk::Key::Up);
    EXPECT_EQ(Focused(), "CanvasMenu/PanelButton/BtnSolo");
    ui.Tap(sk::Key::Left);
    EXPECT_EQ(Focused(), "CanvasMenu/PanelButton/BtnCharacter") << "the left column, on the same row";
    ui.Tap(sk::Key::Right);
    EXPECT_EQ(Focused(), "CanvasMenu/PanelButton/BtnSolo");
    ui.Tap(sk::Key::Enter);
    EXPECT_TRUE(Shown(game, "CanvasSelectLevel"));
    // The mouse moving takes the frame away.
    game.Input()->PointerMove({100, 100});
    // The pointer's move takes effect as frames run, so the frame is looked for only after them.
    game.RunFrames(2);
    EXPECT_FALSE(Shown(game, "UIFocusFrame"));
}

// The first Tab lands on some widget, and n more, one for each candidate, must come back to it. If
// Tab skipped a candidate or stuck on one, the walk would end elsewhere.
TEST_F(Desk, TabGoesThroughEveryReachableWidgetAndBack) {
    ui.Tap(sk::Key::Tab);
    const std::string first = Focused();
    ASSERT_NE(first, "");
    auto* nav = sk::UINavigator::Find(game.World());
    const size_t n = nav->Candidates().size();
    // With a single candidate the wrap below would hold whatever Tab did, so the menu must offer a
    // real round first.
    ASSERT_GT(n, 5u);
    for (size_t i = 0; i < n; ++i) ui.Tap(sk::Key::Tab);
    EXPECT_EQ(Focused(), first) << "Tab wraps round";
    // A popup on top: only its own buttons can be reached.
    ui.Tap(sk::Key::Escape);   // "Quit Skarvel?"
    ASSERT_TRUE(Shown(game, "QuitPopup"));
    // Calling rfind with position 0 tests a prefix: it returns 0 only if the path starts with
    // QuitPopup/.
    for (sk::Selectable* s : nav->Candidates()) EXPECT_EQ(PathOf(&s->gameObject()).rfind("QuitPopup/", 0), 0u);
    ui.Tap(sk::Key::Tab);
    EXPECT_EQ(Focused(), "QuitPopup/Panel/Box/Cancel") << "Enter by mistake must not quit";
}

// The same focus as the arrows use, from the pad: the d-pad's first press shows it, South presses
// it and East goes back one level, from the selection to the menu.
TEST_F(Desk, AGamepadMovesPressesAndGoesBack) {
    ui.Tap(sk::GamepadButton::DpadDown);
    EXPECT_EQ(Focused(), "CanvasMenu/PanelButton/BtnSolo");
    ui.Tap(sk::GamepadButton::South);
    EXPECT_TRUE(Shown(game, "CanvasSelectLevel"));
    ui.Tap(sk::GamepadButton::East);
    EXPECT_FALSE(Shown(game, "CanvasSelectLevel"));
    EXPECT_TRUE(Shown(game, "CanvasMenu"));
}

TEST_F(Desk, TheControlsPageListsTheBindingsInUseFromTheMenu) {
    ASSERT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnControls"));
    ASSERT_NE(ControlsPage::Shown(game.World()), nullptr);
    const auto lines = ControlsPage::Lines(game.World());
    // Also guards the indexing below, which reads the first two entries.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0].what, "Move");
    EXPECT_EQ(lines[0].keys, "Arrows, WASD");
    EXPECT_EQ(lines[1].what, "Jump");
    EXPECT_EQ(lines[1].keys, "Space");
    EXPECT_EQ(lines[1].pad, "A");
    ui.Tap(sk::Key::Escape);
    EXPECT_EQ(ControlsPage::Shown(game.World()), nullptr);
    EXPECT_FALSE(Shown(game, "QuitPopup")) << "one press closes one thing";

    // Lines is asked again after the rebinding, with the page closed: the text comes from the
    // bindings in use at the call, not from a list kept by the page.
    sk::Input::Find(game.World())->bindings().RebindKey("jump", sk::Key::K);
    EXPECT_EQ(ControlsPage::Lines(game.World())[1].keys, "K");
}

// Pages stack over the pause panel, and each Escape takes off only the top one. The time scale
// must still be 0 at the end, or closing the settings would have set the level running behind the
// panel.
TEST_F(Desk, ThePausePanelOpensTheControlsAndTheSettings) {
    InLevel();
    ui.Tap(sk::Key::Escape);
    ASSERT_TRUE(Shown(game, "CanvasPause/PanelPause"));
    ASSERT_TRUE(ui.Click("CanvasPause/PanelPause/Box/BtnControls"));
    EXPECT_NE(ControlsPage::Shown(game.World()), nullptr);
    ui.Tap(sk::Key::Escape);
    EXPECT_EQ(ControlsPage::Shown(game.World()), nullptr);
    EXPECT_TRUE(Shown(game, "CanvasPause/PanelPause")) << "still paused under it";

    ASSERT_TRUE(ui.Click("CanvasPause/PanelPause/Box/BtnSettings"));
    game.RunFor(0.6);
    EXPECT_TRUE(Shown(game, "CanvasPause/PanelSettings"));
    EXPECT_TRUE(ui.Reachable("CanvasPause/PanelSettings/BtnClose"));
    ui.Tap(sk::Key::Escape);
    game.RunFor(1.0);
    EXPECT_FALSE(Shown(game, "CanvasPause/PanelSettings"));
    EXPECT_TRUE(Shown(game, "CanvasPause/PanelPause"));
    EXPECT_EQ(game.World().time().timeScale(), 0.0f);
}

// One button, two meanings: East leaves the running level alone, but closes the pause panel and
// puts the time scale back to 1. The arrows change sides in the same way, so the focus is empty in
// play and on BtnResume once paused.
TEST_F(Desk, InPlayTheArrowsRunAndBSlidesWithoutAFocusOrABack) {
    InLevel();
    ui.Tap(sk::Key::Right);
    ui.Tap(sk::Key::Enter);
    EXPECT_EQ(Focused(), "") << "the arrows belong to the runner";
    ui.Tap(sk::GamepadButton::East);
    EXPECT_EQ(game.World().time().timeScale(), 1.0f) << "B is the pad's slide in play";
    EXPECT_FALSE(Shown(game, "CanvasPause/PanelPause"));
    // Paused, the panel is a menu again.
    ui.Tap(sk::GamepadButton::Start);
    ASSERT_TRUE(Shown(game, "CanvasPause/PanelPause"));
    ui.Tap(sk::GamepadButton::DpadDown);
    EXPECT_EQ(Focused(), "CanvasPause/PanelPause/Box/BtnResume");
    ui.Tap(sk::GamepadButton::East);
    EXPECT_FALSE(Shown(game, "CanvasPause/PanelPause"));
    EXPECT_EQ(game.World().time().timeScale(), 1.0f);
}

TEST_F(Desk, TheOnScreenStickWaitsForATouch) {
    InLevel();
    auto* touch = game.World().FindObjectOfType<TouchControls>();
    ASSERT_NE(touch, nullptr);
    EXPECT_FALSE(touch->shown());
    sk::GameObject* stick = game.World().Find("CanvasControl/Joystick");
    ASSERT_NE(stick, nullptr);
    // The stick's object exists from the start; only its image is switched off, so finding it
    // proves nothing about whether it is drawn.
    EXPECT_FALSE(stick->GetComponent<sk::Image>()->enabled());
    EXPECT_FALSE(ui.Reachable("CanvasControl/Joystick")) << "a click at a desk goes through it";
    // Down and up each get a frame of their own, so the game sees a finger arrive and then leave.
    game.Input()->TouchDown(1, {200, 600});
    game.RunFrames(1);
    game.Input()->TouchUp(1, {200, 600});
    game.RunFrames(1);
    EXPECT_TRUE(touch->shown());
    EXPECT_TRUE(stick->GetComponent<sk::Image>()->enabled());
    EXPECT_EQ(game.Store().GetInt(TouchControls::kSeenKey), 1) << "remembered for the next launch";
}

TEST_F(Desk, EnterInTheNameFieldLogsIn) {
    ASSERT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnFacebook"));
    ASSERT_TRUE(Shown(game, "SocialRewards/SocialCanvas/PanelLogin"));
    game.World().Find("SocialRewards/SocialCanvas/PanelLogin/Name");
    // The field is clicked, a name typed, Enter.
    sk::UISystem::Of(game.World()).Layout();
    auto* rect = game.World().Find("SocialRewards/SocialCanvas/PanelLogin/Name")->GetComponent<sk::RectTransform>();
    const glm::vec2 at = rect->screenRect().center();
    // Screen rectangles count y upwards and the window's pointer counts it downwards, on a screen
    // 720 high: a centre at y 500 is clicked at 220.
    const glm::vec2 window{at.x, 720.0f - at.y};
    game.Input()->PointerDown(window);
    game.RunFrames(1);
    game.Input()->PointerUp(window);
    game.RunFrames(1);
    game.Input()->Type("Ada");
    game.RunFrames(1);
    ui.Tap(sk::Key::Enter);
    EXPECT_FALSE(Shown(game, "SocialRewards/SocialCanvas/PanelLogin"));
    EXPECT_EQ(game.Store().GetString("pkg.social.name"), "Ada");
}

// Positions count from 0 and floor A holds ten levels, so A1 to A10 are 0 to 9 and 10 is B1.
class DeskOnB : public Desk {
protected:
    DeskOnB() : Desk(10) {}   // A10 won: floor B open, C locked
};

TEST_F(DeskOnB, FloorLettersAreButtonsToTheirFloor) {
    ASSERT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnSolo"));
    game.RunFor(1.7);
    GestionNiveau& niv = Selection(game);
    EXPECT_EQ(niv.nomEtage, "B");
    EXPECT_TRUE(ui.Click("CanvasSelectLevel/Indicateurs/FloorA"));
    EXPECT_EQ(niv.nomEtage, "A");
    EXPECT_EQ(Tiles(game).size(), 10u);
    // Pressed from floor A, so landing on B shows that the press went as far as it could rather
    // than being ignored.
    EXPECT_TRUE(ui.Click("CanvasSelectLevel/Indicateurs/FloorC"));
    EXPECT_EQ(niv.nomEtage, "B") << "up to the last open floor, no further";
}

TEST_F(DeskOnB, TheWheelMovesTheStripATileANotch) {
    ASSERT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnSolo"));
    // Floor A has all its ten tiles, which gives the strip nine steps: a notch is 1/9 of the
    // scroll range, about 0.111. A floor with fewer tiles would have a different step.
    ASSERT_TRUE(ui.Click("CanvasSelectLevel/Indicateurs/FloorA"));
    game.RunFor(1.7);
    auto* strip = Selection(game).effect.get();
    ASSERT_NE(strip, nullptr);
    const float start = strip->scrollPosition();
    auto* rect = game.World().Find("CanvasSelectLevel/Strip")->GetComponent<sk::RectTransform>();
    const glm::vec2 at = rect->screenRect().center();
    // The pointer is put over the strip before the wheel turns, with y flipped to window
    // coordinates.
    game.Input()->PointerMove({at.x, 720.0f - at.y});
    game.RunFrames(1);
    game.Input()->AddScroll({0, -1});
    game.RunFrames(1);
    EXPECT_NEAR(strip->scrollPosition(), start + 1.0f / 9.0f, 1e-4f) << "one tile towards the end";
    game.Input()->AddScroll({0, 1});
    game.RunFrames(1);
    EXPECT_NEAR(strip->scrollPosition(), start, 1e-4f);
}

}  // namespace
}  // namespace skarvel::test
