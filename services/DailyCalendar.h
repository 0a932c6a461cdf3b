#pragma once
// The daily-rewards package: a seven-day calendar. Each calendar day (the player's local date)
// the next day of the calendar can be claimed once; a claim reports (day number 1..7, reward
// value, reward picture) to the click listeners. After day 7 the calendar starts again at day 1.
// A missed day does not reset the calendar: the player simply goes on with the next day later.
// The popup (the calendar panel) is a model: shown or not, and each day's state, for the UI.
//
// Stored: "pkg.calendar.claimed" (days claimed so far in this round, 0..7) and
// "pkg.calendar.lastDay" (the local day, counted from 1970, of the last claim), flushed at once.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/PackageStore.h"
#include "services/Signal.h"

namespace skarvel {

class DailyCalendar : public sk::Component {
public:
    static constexpr int kDays = 7;

    std::vector<int> rewardValues = {100, 150, 2, 2, 300, 1, 5};   // per day 1..7 (scene setting)
    std::vector<std::string> rewardPictures = {"coin", "coin", "magnet", "bolt", "coin", "cube", "key"};   // per day

    enum class DayState { Claimed, Today, Later };

    // Reports a claimed day: (dayNumber 1..7, rewardValue, rewardPicture name).
    Signal<int, int, std::string> onClick;
    // The package's add-click-listener.
    Signal<int, int, std::string>::Token AddClickListener(std::function<void(int, int, std::string)> fn) {
        return onClick.Connect(std::move(fn));
    }

    // Shows the calendar popup.
    void ShowCalendar();
    // Closes the calendar popup.
    void ClosePopup();
    // Starts the calendar over at day 1, claimable today.
    void ResetCalendar();
    // The player pressed day `dayNumber`: only today's day claims (reports it and records the
    // claim); any other day does nothing. Returns whether it claimed.
    bool ClickDay(int dayNumber);

    bool isShown() const { return shown_; }
    // The day that can be claimed today (1..7), or 0 when today's reward was already taken.
    int ClaimableDay() const;
    // The day the calendar is on (1..7): today's claim, or tomorrow's once today's is taken.
    int CurrentDay() const;
    DayState StateOf(int dayNumber) const;
    int RewardValueOf(int dayNumber) const;
    std::string RewardPictureOf(int dayNumber) const;

    DailyCalendar();
    // Builds the package's screen when the UI is part of the build.
    void Start() override;

private:
    PackageStore& Store() const;
    int Claimed() const;
    bool TakenToday() const;

    mutable std::optional<PackageStore> store_;
    bool shown_ = false;
};

// The world's calendar package (the first found), or null.
DailyCalendar* CalendarOf(const sk::World& world);

}  // namespace skarvel
