#pragma once
// The calendar's screen: seven day tiles ("Day 3", "+2", the reward picture) in a panel with a
// close button, on its own canvas above the menu. Today's tile is the only one that can be
// pressed; taken days are greyed. It follows its DailyCalendar every frame and goes with it.

#include <array>

#include "engine/core/Component.h"

namespace sk {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class DailyCalendar;

class DailyCalendarView : public sk::Component {
public:
    static constexpr int kSortingOrder = 900;

    // Builds the view of `calendar` (a root canvas object "DailyCalendarPopup").
    static DailyCalendarView& Build(DailyCalendar& calendar);

    sk::Ref<DailyCalendar> calendar;
    sk::Ref<sk::GameObject> panel;
    std::array<sk::Ref<sk::Button>, 7> days;
    std::array<sk::Ref<sk::Text>, 7> dayTexts;
    std::array<sk::Ref<sk::Image>, 7> dayPictures;
    sk::Ref<sk::Button> closeButton;

    void Refresh();
    void LateUpdate() override;
};

}  // namespace skarvel
