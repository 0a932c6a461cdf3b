#pragma once
// The bridge from the daily-rewards calendar to the inventory: a claimed day grants what the
// calendar reports for it (day 3 magnets, day 4 turbos, day 6 magic cubes, day 7 keys, days 1, 2
// and 5 coins), shows a popup with the day's picture, and closes the calendar.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace skarvel {

class GestionGame;
class DailyCalendar;

class CalendarExample : public sk::Component {
public:
    CalendarExample();

    sk::Ref<GestionGame> gestion;
    sk::TemplateRef popup;                     // the claimed-day popup
    sk::Ref<sk::GameObject> centerOfScreen;    // its parent
    sk::Ref<sk::GameObject> calendarPanel;     // the panel ShowCalendar animates in (menu button)

    // The calendar's click listener.
    void CalendarButtonClicked(int dayNumber, int rewardValue, const std::string& rewardSprite);
    // Opens the calendar, animating `gs` in.
    void ShowCalendar(sk::GameObject* gs);
    // The menu button: ShowCalendar with `calendarPanel`.
    void ShowCalendarPanel();
    void ResetCalendar();

    // The popup spawned last (null once it is gone).
    sk::GameObject* lastPopup() const { return lastPopup_.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    sk::Sequence CloseSequence(sk::Ref<sk::GameObject> spawned);
    GestionGame* Game();

    sk::Ref<sk::GameObject> lastPopup_;
    sk::Ref<DailyCalendar> listened_;
    uint64_t token_ = 0;
};

}  // namespace skarvel
