#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "services/DailyCalendar.h"

namespace skarvel::test {
namespace {

sk::Button& ButtonAt(HeadlessGame& g, const char* path) {
    sk::GameObject* o = g.World().Find(path);
    if (!o || !o->GetComponent<sk::Button>()) {
        ADD_FAILURE() << "no button " << path;
        std::abort();
    }
    return *o->GetComponent<sk::Button>();
}

// A returning player presses PLAY, then the first tile, with the pointer, on a 1280x720 screen.
TEST(Launch, PlayThenTheFirstTileOpensMainGameOnFloorA) {
    HeadlessGame game;   // first launch: four attempts, tutorial
    game.RunFrames(2);
    ASSERT_EQ(game.State().nb_essai, 4);
    game.Restart();
    game.RunFrames(2);
    auto& ui = sk::UISystem::Of(game.World());
    ASSERT_TRUE(ui.Click(ButtonAt(game, "CanvasMenu/PanelButton/BtnSolo")));
    game.RunFor(1.7);
    ASSERT_EQ(TileNames(game), (std::vector<std::string>{"A1"}));
    EXPECT_EQ(StarTotal(game), "0/15");
    // The calendar opens over the selection; the player closes it first.
    ASSERT_TRUE(game.RunUntil([&] { return TheMenu(game).calendarOffered(); }, 2.0));
    ASSERT_NE(CalendarOf(game.World()), nullptr);
    CalendarOf(game.World())->ClosePopup();
    game.RunFrames(1);
    sk::Button* tile = Tiles(game)[0]->GetComponent<sk::Button>();
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(ui.Click(*tile));
    EXPECT_EQ(game.State().nb_essai, 3);
    EXPECT_EQ(game.Store().GetInt("NbEssai"), 3);
    EXPECT_TRUE(game.State().playingMaxLevel);
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame") && game.IsLoaded("A"); }, 5.0));
    EXPECT_EQ(game.ActiveScene(), "MainGame");
    game.RunFrames(2);
    EXPECT_FALSE(game.State().CanvasLoadBar->activeSelf());
}

}  // namespace
}  // namespace skarvel::test
