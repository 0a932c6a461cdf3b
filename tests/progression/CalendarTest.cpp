// The daily calendar's bridge to the inventory: each day's grant, the popup and its close
// sequence, and opening the calendar from the menu.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "progression/CalendarExample.h"
#include "services/DailyCalendar.h"

namespace skarvel::test {
namespace {

class Calendar : public ::testing::Test {
protected:
    void SetUp() override {
        // One frame lets the scene come up before its objects are looked up.
        game.RunFrames(1);
        bridge = game.World().FindObjectOfType<CalendarExample>(true);
        calendar = CalendarOf(game.World());
        ASSERT_NE(bridge, nullptr);
        ASSERT_NE(calendar, nullptr);
    }
    // Static, because it is called while the game member is being built. The saved values have to
    // be there before the game starts.
    static HeadlessOptions Player() {
        HeadlessOptions o;
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"CalendarShow", 1}};
        return o;
    }
    HeadlessGame game{Player()};
    CalendarExample* bridge = nullptr;
    DailyCalendar* calendar = nullptr;
};

struct DayCase {
    const char* name;
    int day;
    int value;
    // A pointer to the member lets each row name the counter that must change, and the test
    // compares it with every counter in its list.
    int GestionGame::*field;   // null: nothing is granted
};
class CalendarDays : public Calendar, public ::testing::WithParamInterface<DayCase> {};

TEST_P(CalendarDays, EachDayGrantsItsRewardValueToItsOwnCounter) {
    GestionGame& g = game.State();
    // All six counters are read, not just the granted one, so a grant that reaches a second
    // counter fails too.
    int GestionGame::*fields[] = {&GestionGame::PieceTotal, &GestionGame::Magnet, &GestionGame::Turbo,
                                  &GestionGame::CubeMagic, &GestionGame::Keys, &GestionGame::Finder};
    std::vector<int> before;
    for (auto f : fields) before.push_back(g.*f);
    // Day 3 with value 2 must raise Magnet by 2 and the other five by 0. For days 0 and 8 field is
    // null and matches no counter, so all six must stay as they were.
    bridge->CalendarButtonClicked(GetParam().day, GetParam().value, "key");
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(g.*fields[i], before[i] + (fields[i] == GetParam().field ? GetParam().value : 0)) << i;
    ASSERT_NE(bridge->lastPopup(), nullptr) << "the popup shows whatever the day";
}

// Days 1 to 7, plus 0 and 8 just outside the range on either side.
std::vector<DayCase> Days() {
    return {{"Day1Coins", 1, 100, &GestionGame::PieceTotal}, {"Day2Coins", 2, 150, &GestionGame::PieceTotal},
            {"Day3Magnets", 3, 2, &GestionGame::Magnet},      {"Day4Turbos", 4, 2, &GestionGame::Turbo},
            {"Day5Coins", 5, 300, &GestionGame::PieceTotal}, {"Day6Cubes", 6, 1, &GestionGame::CubeMagic},
            {"Day7Keys", 7, 5, &GestionGame::Keys},           {"Day0Nothing", 0, 5, nullptr},
            {"Day8Nothing", 8, 5, nullptr}};
}
INSTANTIATE_TEST_SUITE_P(Calendar, CalendarDays, ::testing::ValuesIn(Days()), [](auto& i) { return i.param.name; });

TEST_F(Calendar, AClaimedDayShowsItsPictureClosesTheCalendarAndThePopupGoesAfterItsSequence) {
    calendar->ShowCalendar();
    // Asked of the calendar instead of assumed. The coin check below holds only for a day that
    // pays coins, such as day 1.
    const int day = calendar->ClaimableDay();
    ASSERT_GE(day, 1);
    const int coins = game.State().PieceTotal;
    ASSERT_TRUE(calendar->ClickDay(day));
    EXPECT_EQ(game.State().PieceTotal, coins + calendar->RewardValueOf(day)) << "day 1 pays coins";
    EXPECT_FALSE(calendar->isShown());
    // The reference turns false once the popup is destroyed, which is how its end is noticed.
    sk::Ref<sk::GameObject> popup(bridge->lastPopup());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->transform.parent(), &bridge->centerOfScreen->transform);
    bool pictured = false;
    // Any image in the popup may carry the picture, so it is matched by sprite name and not by its
    // place.
    for (auto* img : popup->GetComponentsInChildren<sk::Image>(true))
        pictured = pictured || img->sprite.name == calendar->RewardPictureOf(day);
    EXPECT_TRUE(pictured);
    // The popup must outlast 3.0 s and be gone by 3.6 s, so its closing sequence ends between the
    // two.
    game.RunFor(3.0);
    EXPECT_TRUE(popup);
    game.RunFor(0.6);
    EXPECT_FALSE(popup);
}

TEST_F(Calendar, OpeningTheCalendarPutsTheJobsPanelAwayAndShowsTheCalendar) {
    sk::GameObject* jobs = game.State().JobsPanel.get();
    ASSERT_NE(jobs, nullptr);
    // Switched on first, as otherwise finding it hidden at the end would prove nothing.
    jobs->SetActive(true);
    game.RunFrames(1);
    sk::GameObject* panel = game.World().Find("CanvasMenu");
    bridge->ShowCalendar(panel);
    EXPECT_TRUE(calendar->isShown());
    // The calendar shows at once, but the jobs panel is given 1.5 s to go. activeInHierarchy also
    // accepts it being hidden through a parent.
    game.RunFor(1.5);
    EXPECT_FALSE(jobs->activeInHierarchy());
}

}  // namespace
}  // namespace skarvel::test
