#include "services/DailyCalendar.h"

#include <algorithm>

#include "engine/core/World.h"
#if defined(SKARVEL_SERVICES_UI)
#include "services/ui/DailyCalendarView.h"
#endif
#include "services/WallClock.h"

namespace skarvel {

namespace {
const char* kClaimed = "claimed";
const char* kLastDay = "lastDay";
}  // namespace

DailyCalendar::DailyCalendar() {
    OfferCall("ShowCalendar", &DailyCalendar::ShowCalendar);
    OfferCall("ClosePopup", &DailyCalendar::ClosePopup);
    OfferCall("ResetCalendar", &DailyCalendar::ResetCalendar);
}

PackageStore& DailyCalendar::Store() const {
    if (!store_) store_.emplace(world(), "calendar");
    return *store_;
}

int DailyCalendar::Claimed() const { return std::clamp(Store().GetInt(kClaimed), 0, kDays); }

bool DailyCalendar::TakenToday() const {
    bool damaged = false;
    const auto last = Store().GetInt64(kLastDay, damaged);
    if (!last) return false;
    const int64_t today = ClockOf(world()).LocalDay(ClockOf(world()).Now());
    // One claim per local date. (A damaged value counts as no claim: the next one rewrites it.)
    return *last == today;
}

int DailyCalendar::CurrentDay() const { return Claimed() % kDays + 1; }

int DailyCalendar::ClaimableDay() const { return TakenToday() ? 0 : Claimed() % kDays + 1; }

DailyCalendar::DayState DailyCalendar::StateOf(int dayNumber) const {
    const int claimable = ClaimableDay();
    if (dayNumber == claimable) return DayState::Today;
    // Days already claimed in this round; a finished round shows all seven taken until the next
    // date starts a new one.
    const int taken = Claimed() == kDays && !TakenToday() ? 0 : Claimed();
    return dayNumber >= 1 && dayNumber <= taken ? DayState::Claimed : DayState::Later;
}

int DailyCalendar::RewardValueOf(int dayNumber) const {
    return dayNumber >= 1 && static_cast<size_t>(dayNumber) <= rewardValues.size() ? rewardValues[static_cast<size_t>(dayNumber - 1)] : 0;
}

std::string DailyCalendar::RewardPictureOf(int dayNumber) const {
    return dayNumber >= 1 && static_cast<size_t>(dayNumber) <= rewardPictures.size()
               ? rewardPictures[static_cast<size_t>(dayNumber - 1)]
               : std::string();
}

void DailyCalendar::ShowCalendar() { shown_ = true; }

void DailyCalendar::ClosePopup() { shown_ = false; }

void DailyCalendar::ResetCalendar() {
    Store().Erase(kClaimed);
    Store().Erase(kLastDay);
}

bool DailyCalendar::ClickDay(int dayNumber) {
    const int claimable = ClaimableDay();
    if (claimable == 0 || dayNumber != claimable) return false;
    // Recorded before the listeners run, so a listener that reopens the calendar sees it taken.
    Store().SetInt(kClaimed, claimable);
    Store().SetInt64(kLastDay, ClockOf(world()).LocalDay(ClockOf(world()).Now()));
    onClick.Emit(claimable, RewardValueOf(claimable), RewardPictureOf(claimable));
    return true;
}

DailyCalendar* CalendarOf(const sk::World& world) { return world.FindObjectOfType<DailyCalendar>(true); }

}  // namespace skarvel

#if defined(SKARVEL_SERVICES_UI)
namespace skarvel {
void DailyCalendar::Start() {
    // The package's own screen, drawn above the game.
    DailyCalendarView::Build(*this);
}
}  // namespace skarvel
#else
namespace skarvel {
void DailyCalendar::Start() {}
}  // namespace skarvel
#endif
