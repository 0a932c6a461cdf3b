// Cool-down buttons: available until clicked, a click that finds them available restarts the
// cool-down, each id with its own length and text, and the end time kept across restarts.

#include <gtest/gtest.h>

#include <chrono>

#include "ServicesTestKit.h"
#include "services/TimerButtons.h"

namespace skarvel {
namespace {

using namespace std::chrono_literals;
using testkit::ServiceWorld;

// Drives cool-down buttons on a clock that only the tests move. Buttons adds the component and
// fills two lists indexed by button id, one of lengths and one of texts. A click reports whether
// the cool-down was over and starts a new one only in that case; the other calls read the same end
// time, which is kept in the store. The returned reference is good only until the world restarts.
TimerButtons& Buttons(ServiceWorld& w) {
    auto& b = w.Add<TimerButtons>("TimerButtons");
    b.cooldownSeconds = {3600.0f, 600.0f};   // share: 1 h, rate: 10 min
    b.completeTexts = {"Share!", "Rate us"};
    return b;
}

struct InitResult {
    std::string remaining, complete;
    bool interactable = false;
};

InitResult Init(TimerButtons& b, TimerButtonIDs id) {
    InitResult r;
    // The lambda writes to a local by reference, so this works only because the callback runs
    // before Initialize returns.
    b.Initialize(id, [&](const std::string& remaining, bool interactable, const std::string& complete) {
        // The callback passes the flag second, but the struct declares it last, so the values are
        // reordered here.
        r = {remaining, complete, interactable};
    });
    return r;
}

TEST(TimerButtons, AButtonNeverClickedIsAvailableWithItsCompleteText) {
    ServiceWorld w;
    auto& b = Buttons(w);
    const auto r = Init(b, TimerButtonIDs::CompteurShareFB);
    EXPECT_TRUE(r.interactable);
    EXPECT_EQ(r.remaining, "Share!");
    EXPECT_EQ(r.complete, "Share!");
    EXPECT_TRUE(b.TimeExpired(TimerButtonIDs::CompteurShareFB));
}

TEST(TimerButtons, ClickWhenAvailableStartsTheCoolDownAndAnEarlyClickDoesNothing) {
    ServiceWorld w;
    auto& b = Buttons(w);
    std::vector<bool> answers;
    b.ButtonClicked(TimerButtonIDs::CompteurShareFB, [&](bool expired) { answers.push_back(expired); });
    EXPECT_FALSE(b.TimeExpired(TimerButtonIDs::CompteurShareFB));
    EXPECT_EQ(b.RemainingTime(TimerButtonIDs::CompteurShareFB), "01:00:00");
    const auto r = Init(b, TimerButtonIDs::CompteurShareFB);
    EXPECT_FALSE(r.interactable);
    EXPECT_EQ(r.remaining, "01:00:00");

    w.clock.Advance(20min);
    b.ButtonClicked(TimerButtonIDs::CompteurShareFB, [&](bool expired) { answers.push_back(expired); });
    // The answer tells whether the click found the button available: yes for the first, no for the
    // one 20 minutes into the hour.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(b.RemainingTime(TimerButtonIDs::CompteurShareFB), "00:40:00");   // not restarted

    // 20 + 40 minutes is exactly the hour, and the end moment itself already counts as expired.
    w.clock.Advance(40min);
    EXPECT_TRUE(b.TimeExpired(TimerButtonIDs::CompteurShareFB));
    EXPECT_EQ(b.RemainingTime(TimerButtonIDs::CompteurShareFB), "Share!");
}

TEST(TimerButtons, EachIdHasItsOwnCoolDown) {
    ServiceWorld w;
    auto& b = Buttons(w);
    // The callback is optional; the click starts the cool-down without one.
    b.ButtonClicked(TimerButtonIDs::RateUs, nullptr);
    EXPECT_TRUE(b.TimeExpired(TimerButtonIDs::CompteurShareFB));
    EXPECT_EQ(b.RemainingTime(TimerButtonIDs::RateUs), "00:10:00");
    w.clock.Advance(10min);
    EXPECT_EQ(b.RemainingTime(TimerButtonIDs::RateUs), "Rate us");
    // An id past the settings lists takes the default length and no text.
    b.defaultCooldownSeconds = 5.0f;
    // Both lists have two entries, so id 7 must not index them. It falls back to 5 s and, once
    // expired, to an empty text.
    b.ButtonClicked(7, nullptr);
    EXPECT_EQ(b.RemainingTime(7), "00:00:05");
    w.clock.Advance(5s);
    EXPECT_EQ(b.RemainingTime(7), "");
}

TEST(TimerButtons, CoolDownSurvivesARestartAndAClockSetBack) {
    ServiceWorld w;
    Buttons(w).ButtonClicked(TimerButtonIDs::CompteurShareFB, nullptr);
    w.Restart();
    w.clock.Advance(15min);
    // The lengths and texts are set again after the restart; what has to come from the store is
    // the end time, 60 - 15 = 45 minutes away.
    auto& b = Buttons(w);
    EXPECT_EQ(b.RemainingTime(TimerButtonIDs::CompteurShareFB), "00:45:00");
    // The end would now be 30 days and 45 minutes off, but the wait shown is limited to one
    // cool-down.
    w.clock.Advance(-30 * 24h);
    EXPECT_EQ(b.RemainingTime(TimerButtonIDs::CompteurShareFB), "01:00:00");
}

TEST(TimerButtons, ResetMakesTheButtonAvailable) {
    ServiceWorld w;
    auto& b = Buttons(w);
    b.ButtonClicked(TimerButtonIDs::RateUs, nullptr);
    b.ResetTimer(static_cast<int>(TimerButtonIDs::RateUs));
    EXPECT_TRUE(b.TimeExpired(TimerButtonIDs::RateUs));
    // Reset removes the stored end instead of writing a past one. The number in the key is the
    // button id.
    EXPECT_FALSE(w.store().HasKey("pkg.timerbuttons.1.end"));
}

}  // namespace
}  // namespace skarvel
