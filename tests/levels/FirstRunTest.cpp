// A new player's first minutes in the real menu, played with the mouse: every click goes through
// the input script, the UI's hit test and the frame loop, at the centre of the widget as drawn.

#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "engine/core/World.h"
#include "gamefixture/UiDriver.h"
#include "levels/Tutoriel.h"

namespace skarvel::test {
namespace {

constexpr const char* kNext = "CanvasTutorial/Tuto/Panel/BtnNext";

bool Shown(HeadlessGame& g, const char* path) { return g.World().Find(path) != nullptr; }

// The three pages, then the highlight tour to its end; the daily calendar of the first menu of a
// run waits for the tour's end, and is closed then with its own button.
void PlayTheTutorial(HeadlessGame& game, UiDriver& ui) {
    for (int page = 0; page < 3; ++page) ASSERT_TRUE(ui.Click(kNext)) << "page " << page + 1;
    game.RunFor(3.2);
    EXPECT_FALSE(Shown(game, "DailyCalendarPopup/Panel")) << "the calendar came up over the tour";
    game.RunFor(6.5);
    if (Shown(game, "DailyCalendarPopup/Panel")) {
        ASSERT_TRUE(ui.Click("DailyCalendarPopup/Panel/Box/Close"));
    }
}

TEST(FirstRun, AfterTheTutorialAndItsTourTheMenuAnswersClicks) {
    HeadlessGame game;   // a fresh save
    UiDriver ui(game);
    game.RunFrames(2);
    ASSERT_TRUE(Shown(game, "CanvasTutorial/Tuto")) << "a first launch opens the tutorial";
    PlayTheTutorial(game, ui);

    EXPECT_FALSE(Shown(game, "CanvasTutorial/Tuto")) << "the tutorial's dimming sheet must go with the tour";
    EXPECT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnShop"));
    EXPECT_TRUE(Shown(game, "CanvasMenu/PanelShop"));
    game.RunFor(1.0);   // its slide in
    EXPECT_TRUE(ui.Click("CanvasMenu/PanelShop/BtnBack"));
    game.RunFor(1.1);

    // Opened again later, it starts on its first page with its NEXT button, and gives the menu back.
    ASSERT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnTuto"));
    EXPECT_TRUE(Shown(game, "CanvasTutorial/Tuto/Panel/Page1"));
    PlayTheTutorial(game, ui);
    EXPECT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnSolo"));
    EXPECT_TRUE(Shown(game, "CanvasSelectLevel"));
}

TEST(FirstRun, TheBackKeyEndsTheTourAtOnce) {
    HeadlessGame game;
    UiDriver ui(game);
    game.RunFrames(2);
    for (int page = 0; page < 3; ++page) ASSERT_TRUE(ui.Click(kNext));
    ui.Tap(sk::Key::Escape);
    EXPECT_FALSE(Shown(game, "CanvasTutorial/Tuto"));
    EXPECT_FALSE(TheMenu(game).tutoScript->touring());
    EXPECT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnShop"));
}

TEST(FirstRun, SettingsAreReachableFromTheFirstLaunch) {
    HeadlessGame game;
    UiDriver ui(game);
    game.RunFrames(2);
    ui.Tap(sk::Key::Escape);   // out of the tutorial
    ASSERT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnParametre"));
    game.RunFor(0.5);
    EXPECT_TRUE(Shown(game, "CanvasMenu/PanelSettings"));
}

}  // namespace
}  // namespace skarvel::test
