// The window losing the focus (another window on top, minimised): a running level pauses with its
// pause panel and the save reaches the disk, as on quit; coming back leaves it paused until the
// player resumes.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/render/WindowEvents.h"
#include "game/GestionGame.h"
#include "game/LevelLaunchRequest.h"
#include "gamefixture/HeadlessGame.h"

namespace skarvel::test {
namespace {

class FocusLoss : public ::testing::Test {
protected:
    FocusLoss() : game(Save()) {
        game.World().Provide<sk::WindowEvents>(&window);
        game.RunFrames(1);
    }
    static HeadlessOptions Save() {
        HeadlessOptions o;
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 5}};
        return o;
    }
    void LoseFocus() {
        window.focused = false;
        window.onFocusChanged.Emit(false);
    }
    bool PauseShown() { return game.World().Find("CanvasPause/PanelPause") != nullptr; }

    sk::WindowEvents window;
    HeadlessGame game;
};

TEST_F(FocusLoss, PausesARunningLevelAndFlushesTheSave) {
    std::string why;
    ASSERT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame") && game.IsLoaded("A"); }));
    game.RunFor(4.0);
    ASSERT_EQ(game.World().time().timeScale(), 1.0f);
    game.Store().SetInt("settings.musicVolume", 0);   // something not yet on disk
    ASSERT_GT(game.Store().pendingChanges(), 0u);

    LoseFocus();
    EXPECT_EQ(game.Store().pendingChanges(), 0u);
    game.RunFrames(1);   // a new time scale counts from the next frame
    EXPECT_EQ(game.World().time().timeScale(), 0.0f);
    EXPECT_TRUE(PauseShown());

    // Back in front: still paused; and a second loss (minimised right after, in the same frame's
    // events) does not resume it.
    window.focused = true;
    window.onFocusChanged.Emit(true);
    LoseFocus();
    LoseFocus();
    game.RunFor(0.5);
    EXPECT_EQ(game.World().time().timeScale(), 0.0f);
    EXPECT_TRUE(PauseShown());
}

TEST_F(FocusLoss, InTheMenuOnlySaves) {
    game.Store().SetInt("settings.musicVolume", 0);
    LoseFocus();
    EXPECT_EQ(game.Store().pendingChanges(), 0u);
    EXPECT_EQ(game.World().time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace skarvel::test
