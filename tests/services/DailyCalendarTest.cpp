// The seven-day calendar: one claim per local date, the next day each time, day 7 then day 1
// again, what a click reports, and the popup's show / close / reset.

#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

#include "ServicesTestKit.h"
#include "services/DailyCalendar.h"

namespace skarvel {
namespace {

using namespace std::chrono_literals;
using testkit::ServiceWorld;
using Click = std::tuple<int, int, std::string>;

struct CalendarRig {
    ServiceWorld& w;
    DailyCalendar* cal;
    std::vector<Click> clicks;

    explicit CalendarRig(ServiceWorld& world) : w(world) {
        cal = &w.Add<DailyCalendar>("Calendar");
        cal->rewardValues = {10, 20, 2, 3, 50, 1, 5};
        cal->rewardPictures = {"coins", "coins", "magnet", "turbo", "coins", "cube", "key"};
        cal->AddClickListener([this](int day, int value, std::string picture) { clicks.emplace_back(day, value, picture); });
    }
    // Clicks today's day, then moves the clock on by `gap`.
    bool ClaimToday(std::chrono::hours gap = 24h) {
        const bool ok = cal->ClickDay(cal->ClaimableDay());
        w.clock.Advance(gap);
        return ok;
    }
};

TEST(DailyCalendar, ReportsEachDayInTurnWithItsRewardAndPicture) {
    ServiceWorld w;
    CalendarRig r(w);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(r.ClaimToday());
    ASSERT_EQ(r.clicks.size(), 7u);
    EXPECT_EQ(r.clicks[0], Click(1, 10, "coins"));
    EXPECT_EQ(r.clicks[2], Click(3, 2, "magnet"));
    EXPECT_EQ(r.clicks[6], Click(7, 5, "key"));
    // The round is over: the next date starts at day 1 again.
    EXPECT_EQ(r.cal->ClaimableDay(), 1);
    EXPECT_TRUE(r.ClaimToday());
    EXPECT_EQ(std::get<0>(r.clicks.back()), 1);
}

TEST(DailyCalendar, OnlyTodaysDayClaimsAndOnlyOncePerDate) {
    ServiceWorld w;
    CalendarRig r(w);
    EXPECT_FALSE(r.cal->ClickDay(2));   // not today's
    EXPECT_TRUE(r.cal->ClickDay(1));
    EXPECT_FALSE(r.cal->ClickDay(1));
    EXPECT_FALSE(r.cal->ClickDay(2));   // tomorrow's
    EXPECT_EQ(r.cal->ClaimableDay(), 0);
    EXPECT_EQ(r.cal->CurrentDay(), 2);
    EXPECT_EQ(r.clicks.size(), 1u);
    EXPECT_EQ(r.cal->StateOf(1), DailyCalendar::DayState::Claimed);
    EXPECT_EQ(r.cal->StateOf(2), DailyCalendar::DayState::Later);
}

TEST(DailyCalendar, TheDayChangesAtLocalMidnightNotAfterTwentyFourHours) {
    ServiceWorld w;
    w.clock.SetUtcOffset(2h);   // local time is two hours ahead of the clock's 12:00 UTC
    w.clock.Advance(9h + 30min);   // 23:30 local
    CalendarRig r(w);
    EXPECT_TRUE(r.ClaimToday(1h));   // 00:30 local, next date
    EXPECT_EQ(r.cal->ClaimableDay(), 2);
    EXPECT_TRUE(r.ClaimToday(22h));   // 22:30 the same date
    EXPECT_EQ(r.cal->ClaimableDay(), 0);
}

TEST(DailyCalendar, MissedDaysDoNotResetAndProgressSurvivesARestart) {
    ServiceWorld w;
    {
        CalendarRig r(w);
        r.ClaimToday();
        r.ClaimToday(5 * 24h);   // day 2, then five days away
    }
    w.Restart();
    CalendarRig again(w);
    EXPECT_EQ(again.cal->ClaimableDay(), 3);
    EXPECT_EQ(again.cal->StateOf(2), DailyCalendar::DayState::Claimed);
    EXPECT_EQ(again.cal->StateOf(3), DailyCalendar::DayState::Today);
}

TEST(DailyCalendar, ShowCloseAndResetThePopup) {
    ServiceWorld w;
    CalendarRig r(w);
    r.ClaimToday(0h);
    EXPECT_FALSE(r.cal->isShown());
    r.cal->ShowCalendar();
    EXPECT_TRUE(r.cal->isShown());
    r.cal->ClosePopup();
    EXPECT_FALSE(r.cal->isShown());
    r.cal->ResetCalendar();
    EXPECT_EQ(r.cal->ClaimableDay(), 1);   // back to day 1, claimable again today
    EXPECT_FALSE(w.store().HasKey("pkg.calendar.claimed"));
}

TEST(DailyCalendar, DaysWithoutASettingReportZeroAndNoPicture) {
    ServiceWorld w;
    CalendarRig r(w);
    r.cal->rewardValues = {7};
    r.cal->rewardPictures.clear();
    r.ClaimToday();
    r.ClaimToday();
    EXPECT_EQ(r.clicks[0], Click(1, 7, ""));
    EXPECT_EQ(r.clicks[1], Click(2, 0, ""));
}

}  // namespace
}  // namespace skarvel
