// The back key (Escape, a gamepad's B) on every screen of the real game, through the input script
// the way a player presses it: it closes the top panel or popup, goes back one screen, pauses a
// level, and only the bare main menu asks "Quit Skarvel?".

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "engine/core/World.h"
#include "engine/render/WindowEvents.h"
#include "game/LevelLaunchRequest.h"
#include "gamefixture/UiDriver.h"
#include "levels/QuitPrompt.h"
#include "levels/QuitRequest.h"
#include "progression/SettingsScreen.h"

namespace skarvel::test {
namespace {

// A screen counts as shown when Find returns its object. A wrong path therefore reads as hidden,
// so a check that something is gone proves little unless the path is known to be right.
bool Shown(HeadlessGame& g, const std::string& path) { return g.World().Find(path) != nullptr; }

// An existing player's menu, past the daily calendar of the run (closed with its X).
void ReadyMenu(HeadlessGame& game, UiDriver& ui) {
    // Long enough for the calendar to come up if it is due; when it does not, the step is skipped.
    // A failed assertion here only leaves this function, so callers carry on unless they check for
    // it.
    game.RunFor(3.2);
    if (Shown(game, "DailyCalendarPopup/Panel")) {
        ASSERT_TRUE(ui.Click("DailyCalendarPopup/Panel/Box/Close"));
    }
    game.RunFor(0.2);
}

// A1 started from its tile, played until the character runs.
void InLevel(HeadlessGame& game, UiDriver& ui) {
    ReadyMenu(game, ui);
    std::string why;
    ASSERT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    // The level consists of two scenes, and both must be loaded before the 4 s of play begin.
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame") && game.IsLoaded("A"); }));
    game.RunFor(4.0);
}

struct BackCase {
    const char* name;
    std::function<void(HeadlessGame&, UiDriver&)> open;   // the screen the key is pressed on
    bool gamepad;                                          // B instead of Escape
    std::function<void(HeadlessGame&)> expect;            // after the key (and 1.2 s of animation)
};

class BackKey : public ::testing::TestWithParam<BackCase> {};

// Each case brings up its screen, taps the key once, lets the closing animation finish and then
// looks at what is left. The test provides its own QuitRequest, so it can see whether anything
// asked the game to end.
TEST_P(BackKey, ClosesTheTopScreenOnly) {
    HeadlessGame game(SaveWith(0, {{"NbEssai", 5}}));
    UiDriver ui(game);
    QuitRequest quit;
    game.World().Provide<QuitRequest>(&quit);
    GetParam().open(game, ui);
    // An assertion inside open returns only from that function. Without this check the key would
    // be pressed on the wrong screen and the failure would be blamed on the back key.
    if (HasFatalFailure()) return;
    if (GetParam().gamepad) ui.Tap(sk::GamepadButton::East);
    else ui.Tap(sk::Key::Escape);
    game.RunFor(1.2);
    GetParam().expect(game);
    EXPECT_FALSE(quit.requested) << "the back key never ends the game by itself";
}

// Builds the open step for a screen reached by one button of the menu. Only the pointer is
// captured, so path must outlive the case; the string literals passed below do.
auto Click(const char* path) {
    return [path](HeadlessGame& game, UiDriver& ui) {
        ReadyMenu(game, ui);
        ASSERT_TRUE(ui.Click(path));
        game.RunFor(0.6);
    };
}

// The quit question must be absent as well: if the same press closed a panel and then also reached
// the bare menu, the menu would be visible but the question would be up.
void MenuBack(HeadlessGame& game) {
    EXPECT_TRUE(Shown(game, "CanvasMenu/PanelButton/BtnSolo"));
    EXPECT_FALSE(QuitPrompt::Shown(game.World())) << "one press closes one thing";
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKey, ::testing::Values(
    BackCase{"BareMenuAsksToQuit", ReadyMenu, false,
             [](HeadlessGame& g) { EXPECT_TRUE(QuitPrompt::Shown(g.World())); }},
    BackCase{"QuitQuestionIsCancelled",
             [](HeadlessGame& g, UiDriver& ui) { ReadyMenu(g, ui); ui.Tap(sk::Key::Escape); }, false, MenuBack},
    BackCase{"SelectionBackToMenu", Click("CanvasMenu/PanelButton/BtnSolo"), false,
             [](HeadlessGame& g) {
                 EXPECT_FALSE(Shown(g, "CanvasSelectLevel"));
                 MenuBack(g);
             }},
    BackCase{"SelectionBackByGamepad", Click("CanvasMenu/PanelButton/BtnSolo"), true,
             [](HeadlessGame& g) { EXPECT_FALSE(Shown(g, "CanvasSelectLevel")); }},
    BackCase{"ShopCloses", Click("CanvasMenu/PanelButton/BtnShop"), false,
             [](HeadlessGame& g) {
                 EXPECT_FALSE(Shown(g, "CanvasMenu/PanelShop"));
                 MenuBack(g);
             }},
    BackCase{"SettingsClose", Click("CanvasMenu/PanelButton/BtnParametre"), false,
             [](HeadlessGame& g) {
                 EXPECT_FALSE(Shown(g, "CanvasMenu/PanelSettings"));
                 MenuBack(g);
             }},
    BackCase{"RebindIsCancelledAndSettingsStay",
             [](HeadlessGame& g, UiDriver& ui) {
                 // Click only builds the step, so it is called at once here to open the settings
                 // before the rebind starts.
                 Click("CanvasMenu/PanelButton/BtnParametre")(g, ui);
                 g.World().FindObjectOfType<SettingsScreen>()->StartRebind("jump");
                 g.RunFrames(1);
             },
             false,
             [](HeadlessGame& g) {
                 // While a rebind waits for a key, Escape must end only the waiting. The panel
                 // stays open, and row 1, which holds jump, keeps its bindings.
                 EXPECT_TRUE(g.World().FindObjectOfType<SettingsScreen>()->waitingAction().empty());
                 EXPECT_TRUE(Shown(g, "CanvasMenu/PanelSettings"));
                 EXPECT_EQ(g.World().FindObjectOfType<SettingsScreen>()->RowKeys().at(1), "Space | pad A")
                     << "Escape is not taken as the new key";
             }},
    BackCase{"JobsClose", Click("CanvasMenu/PanelButton/BtnJobs"), false,
             [](HeadlessGame& g) {
                 EXPECT_FALSE(Shown(g, "Gestionneur/CanvasJobs/JobsPanel"));
                 MenuBack(g);
             }},
    BackCase{"TutorialCloses", Click("CanvasMenu/PanelButton/BtnTuto"), false,
             [](HeadlessGame& g) {
                 EXPECT_FALSE(Shown(g, "CanvasTutorial/Tuto"));
                 MenuBack(g);
             }},
    BackCase{"CharacterPickerCloses", Click("CanvasMenu/PanelButton/BtnPlayers"), false,
             [](HeadlessGame& g) {
                 EXPECT_FALSE(Shown(g, "CanvasMenu/panelPlayers"));
                 MenuBack(g);
             }},
    BackCase{"NameEntryCloses", Click("CanvasMenu/PanelButton/BtnFacebook"), false,
             [](HeadlessGame& g) {
                 EXPECT_FALSE(Shown(g, "SocialRewards/SocialCanvas/PanelLogin"));
                 MenuBack(g);
             }},
    BackCase{"CalendarCloses",
             [](HeadlessGame& g, UiDriver&) {
                 // ReadyMenu would close the calendar, so this case waits by itself and insists
                 // that the calendar is up; otherwise the key would be tested on the bare menu.
                 g.RunFor(3.2);
                 ASSERT_TRUE(Shown(g, "DailyCalendarPopup/Panel"));
             },
             false,
             [](HeadlessGame& g) {
                 EXPECT_FALSE(Shown(g, "DailyCalendarPopup/Panel"));
                 MenuBack(g);
             }},
    BackCase{"LevelPauses", InLevel, false,
             [](HeadlessGame& g) {
                 // A panel alone would not be enough: the time scale must be 0 too, so that the
                 // level really stands still behind it.
                 EXPECT_EQ(g.World().time().timeScale(), 0.0f);
                 EXPECT_TRUE(Shown(g, "CanvasPause/PanelPause"));
             }},
    BackCase{"PausedLevelResumes",
             [](HeadlessGame& g, UiDriver& ui) {
                 InLevel(g, ui);
                 // The first press pauses and is checked before the test body sends the second
                 // one, which must undo both the panel and the time scale.
                 ui.Tap(sk::Key::Escape);
                 ASSERT_TRUE(Shown(g, "CanvasPause/PanelPause"));
             },
             false,
             [](HeadlessGame& g) {
                 EXPECT_EQ(g.World().time().timeScale(), 1.0f);
                 EXPECT_FALSE(Shown(g, "CanvasPause/PanelPause"));
             }}),
    [](const auto& i) { return std::string(i.param.name); });

// Goes through both ways to the question with one game: first the menu's exit button, answered
// with Cancel, then the window's close button during a level, answered with Quit. The request must
// stay false until Quit is clicked, because raising the question alone ends nothing.
TEST(QuitQuestion, QuitEndsTheGameAndTheWindowCloseButtonAsksToo) {
    // The window outlives the game, as the windowed host's does: the game lets go of its signals
    // when it ends.
    sk::WindowEvents window;
    HeadlessGame game(SaveWith(0, {{"NbEssai", 5}}));
    UiDriver ui(game);
    QuitRequest quit;
    game.World().Provide<QuitRequest>(&quit);
    ReadyMenu(game, ui);
    ASSERT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnExit"));
    ASSERT_TRUE(QuitPrompt::Shown(game.World()));
    EXPECT_FALSE(quit.requested);
    EXPECT_TRUE(ui.Click("QuitPopup/Panel/Box/Cancel"));
    EXPECT_FALSE(QuitPrompt::Shown(game.World()));

    // The window's close button, in a level: the level pauses and the question comes up.
    game.World().Provide<sk::WindowEvents>(&window);
    // Runs ReadyMenu a second time; with the calendar already closed, that only waits.
    InLevel(game, ui);
    // Stands in for a click on the window's close button; the frame after it lets the pause and
    // the question appear before they are checked.
    window.onQuitRequested.Emit();
    game.RunFrames(1);
    EXPECT_EQ(game.World().time().timeScale(), 0.0f);
    ASSERT_TRUE(QuitPrompt::Shown(game.World()));
    EXPECT_FALSE(quit.requested);
    EXPECT_TRUE(ui.Click("QuitPopup/Panel/Box/Quit"));
    EXPECT_TRUE(quit.requested);
    // Read after the Quit click with no further frames run by the test, so writing the save cannot
    // be left for later.
    EXPECT_EQ(game.Store().pendingChanges(), 0u) << "the save is flushed before the game ends";
}

// The question raised by the first close is left unanswered, and the second close counts as the
// answer. No frame runs between the two signals or before the checks, so the request has to be set
// while the second signal is being emitted.
TEST(QuitQuestion, ASecondCloseWhileAskingEndsTheGame) {
    sk::WindowEvents window;
    HeadlessGame game(SaveWith(0, {{"NbEssai", 5}}));
    QuitRequest quit;
    game.World().Provide<QuitRequest>(&quit);
    game.World().Provide<sk::WindowEvents>(&window);
    game.RunFrames(2);
    window.onQuitRequested.Emit();
    EXPECT_FALSE(quit.requested);
    window.onQuitRequested.Emit();
    EXPECT_TRUE(quit.requested);
}

}  // namespace
}  // namespace skarvel::test
