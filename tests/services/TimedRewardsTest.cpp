// The timed-rewards countdown: its events, its text, and its deadline across app restarts,
// device clock changes and damaged saves.

#include <gtest/gtest.h>

#include <chrono>

#include "ServicesTestKit.h"
#include "services/TimedRewards.h"

namespace skarvel {
namespace {

using namespace std::chrono_literals;
using testkit::ServiceWorld;

// A countdown of 30 minutes with counters on its events, as the attempts refill uses it.
struct Countdown {
    ServiceWorld& w;
    // Not owned: the component belongs to its object in the world, so the pointer must not be used
    // after that world is gone.
    TimedRewards* timer = nullptr;
    int inits = 0, claims = 0;
    bool initError = false;
    std::string initMessage;
    bool claimOnCanClaim = false;   // the listener claims again at once (the refill does)

    explicit Countdown(ServiceWorld& world, float seconds = 1800.0f) : w(world) { Create(seconds); }
    // Length, id and listeners are set before the first frame, because initialisation happens in a
    // frame, reads them and reports through onInitialize.
    void Create(float seconds = 1800.0f) {
        auto* obj = w.world().CreateObject("Refill");
        timer = obj->AddComponent<TimedRewards>();
        timer->timerId = "attempts";
        timer->countdownSeconds = seconds;
        // The listeners capture this, so a Countdown must not be copied or moved, and it must
        // outlive every frame that can raise an event.
        timer->onInitialize.Connect([this](bool error, std::string message) {
            ++inits;
            initError = error;
            initMessage = message;
        });
        timer->onCanClaim.Connect([this] {
            ++claims;
            // Claims from inside the event, so the timer has to cope with being restarted while it
            // is still reporting the run-out.
            if (claimOnCanClaim) timer->Claim();
        });
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Step already updates the timer and Tick checks it again, so a run-out is looked at
            // twice per frame and must still be reported once.
            w.world().Step();
            timer->Tick();
        }
    }
};

TEST(TimedRewards, InitialisesOnceWithoutErrorAndDoesNotRunUntilClaimed) {
    ServiceWorld w;
    Countdown c(w);
    c.Frames(3);
    EXPECT_EQ(c.inits, 1);
    EXPECT_FALSE(c.initError);
    EXPECT_FALSE(c.timer->IsRunning());
    EXPECT_EQ(c.claims, 0);
    EXPECT_EQ(c.timer->RemainingText(), "00:00:00");
}

TEST(TimedRewards, ClaimRunsTheCountdownAndCanClaimFiresOnceWhenItRunsOut) {
    ServiceWorld w;
    Countdown c(w);
    c.Frames();
    c.timer->Claim();
    c.Frames();
    EXPECT_TRUE(c.timer->IsRunning());
    EXPECT_EQ(c.timer->RemainingText(), "00:30:00");
    // Leaves exactly one second of the 1800, the last moment at which the event must still hold
    // back.
    w.clock.Advance(29min + 59s);
    c.Frames();
    EXPECT_EQ(c.timer->RemainingText(), "00:00:01");
    EXPECT_EQ(c.claims, 0);
    w.clock.Advance(1s);
    // Five frames past the end show that the event fires once and not in each frame that finds the
    // time used up.
    c.Frames(5);
    EXPECT_EQ(c.claims, 1);
    EXPECT_TRUE(c.timer->CanClaim());
    EXPECT_EQ(c.timer->RemainingTime(), 0ms);
    c.timer->Claim();
    EXPECT_EQ(c.timer->RemainingText(), "00:30:00");
}

TEST(TimedRewards, RunOutIsReportedEvenWhenNobodyTicks) {
    ServiceWorld w;
    Countdown c(w);
    w.world().Step();
    c.timer->Claim();
    w.clock.Advance(31min);
    w.world().Step();   // Update alone
    EXPECT_EQ(c.claims, 1);
}

TEST(TimedRewards, DeadlineSurvivesARestart) {
    ServiceWorld w;
    {
        // The inner block ends this Countdown before the restart, so its timer pointer cannot be
        // used afterwards.
        Countdown c(w);
        c.Frames();
        c.timer->Claim();
    }
    w.Restart();
    // Time that passes while the app is closed counts: 30 minutes less 10 leaves 20.
    w.clock.Advance(10min);
    Countdown again(w);
    again.Frames();
    EXPECT_TRUE(again.timer->IsRunning());
    EXPECT_EQ(again.timer->RemainingText(), "00:20:00");
    w.clock.Advance(20min);
    again.Frames();
    EXPECT_EQ(again.claims, 1);
    // Running out does not remove the key; with nobody claiming, the old deadline stays stored.
    EXPECT_TRUE(w.store().HasKey("pkg.timedrewards.attempts.deadline"));
}

TEST(TimedRewards, CountdownsThatRanOutWhileClosedArriveOneByOneToAListenerThatClaims) {
    ServiceWorld w;
    {
        Countdown c(w);
        c.Frames();
        c.timer->Claim();
    }
    w.Restart();
    // 95 minutes after the claim the run-outs at 30, 60 and 90 are past. The fourth countdown ends
    // at 120, which leaves 25.
    w.clock.Advance(3 * 30min + 5min);   // three countdowns and a bit
    Countdown again(w);
    again.claimOnCanClaim = true;
    // More frames than run-outs, so a fourth event raised by mistake would be seen.
    again.Frames(10);
    EXPECT_EQ(again.claims, 3);
    // The fourth counts from the third's run-out, not from the launch.
    EXPECT_EQ(again.timer->RemainingText(), "00:25:00");
}

TEST(TimedRewards, AClaimFromOutsideTheEventCountsFromNow) {
    ServiceWorld w;
    Countdown c(w);
    c.Frames();
    c.timer->Claim();
    // The deadline passed 90 minutes ago. Counting on from it, as a claim inside the event does,
    // would end the next countdown in the past and report again at once.
    w.clock.Advance(2h);
    c.Frames();   // reported, nobody claims (a full stock ignores it)
    EXPECT_EQ(c.claims, 1);
    c.timer->Claim();   // later the stock is spent from full
    c.Frames();
    EXPECT_EQ(c.timer->RemainingText(), "00:30:00");
    EXPECT_EQ(c.claims, 1);
}

TEST(TimedRewards, ClockSetBackNeverMakesThePlayerWaitLongerThanOneCountdown) {
    ServiceWorld w;
    {
        Countdown c(w);
        c.Frames();
        c.timer->Claim();
    }
    w.Restart();
    // The stored deadline now lies 48.5 hours ahead; the remaining time is cut to one full length.
    w.clock.Advance(-48h);
    Countdown again(w);
    again.Frames();
    EXPECT_EQ(again.timer->RemainingText(), "00:30:00");
}

TEST(TimedRewards, DamagedDeadlineIsReportedAndLeftUntilTheNextClaim) {
    ServiceWorld w;
    w.store().SetString("pkg.timedrewards.attempts.deadline", "soon");
    // Stored before the timer exists, so initialisation meets the damaged text just as it would at
    // a launch.
    w.store().Save();
    Countdown c(w);
    c.Frames();
    EXPECT_TRUE(c.initError);
    EXPECT_NE(c.initMessage.find("pkg.timedrewards.attempts.deadline"), std::string::npos) << c.initMessage;
    // Initialisation reports the bad value but does not overwrite it; only a claim writes a new
    // deadline.
    EXPECT_EQ(w.store().GetString("pkg.timedrewards.attempts.deadline"), "soon");
    EXPECT_EQ(c.claims, 0);
    c.timer->Claim();
    EXPECT_TRUE(c.timer->IsRunning());
    EXPECT_NE(w.store().GetString("pkg.timedrewards.attempts.deadline"), "soon");
}

TEST(TimedRewards, ANonPositiveLengthIsAnInitialisationError) {
    ServiceWorld w;
    Countdown c(w, 0.0f);
    c.Frames();
    EXPECT_TRUE(c.initError);
    EXPECT_NE(c.initMessage.find("attempts"), std::string::npos);
    // With this listener a zero-length countdown that really ran would end, be claimed and end
    // again without stopping.
    c.claimOnCanClaim = true;
    c.timer->Claim();   // nothing to run: no stream of run-outs either
    c.Frames(3);
    EXPECT_FALSE(c.timer->IsRunning());
    EXPECT_EQ(c.claims, 0);
}

TEST(TimedRewards, ClearForgetsTheStoredDeadline) {
    ServiceWorld w;
    Countdown c(w);
    c.Frames();
    c.timer->Claim();
    c.timer->Clear();
    EXPECT_FALSE(c.timer->IsRunning());
    EXPECT_FALSE(w.store().HasKey("pkg.timedrewards.attempts.deadline"));
}

struct HmsCase {
    const char* name;
    std::chrono::milliseconds d;
    const char* text;
};

class Hms : public ::testing::TestWithParam<HmsCase> {};

TEST_P(Hms, TwoDigitsEachRoundedUp) { EXPECT_EQ(TimedRewards::FormatHms(GetParam().d), GetParam().text); }

// Part seconds round up, so the text shows zero only when the time is really over: 200 ms gives
// one second. Negative time counts as zero, and hours take a third digit instead of wrapping at
// 100.
const std::vector<HmsCase> kHms = {
    {"zero", 0ms, "00:00:00"},
    {"negative", -5s, "00:00:00"},
    {"partSecond", 200ms, "00:00:01"},
    {"exactMinute", 60s, "00:01:00"},
    {"mixed", 1h + 2min + 3s, "01:02:03"},
    {"almostADay", 23h + 59min + 59s, "23:59:59"},
    {"pastNinetyNineHours", 100h, "100:00:00"},
};
INSTANTIATE_TEST_SUITE_P(TimedRewards, Hms, ::testing::ValuesIn(kHms), [](auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace skarvel
