/*
 * Shows a DailyCalendar as a popup of seven tiles. Build creates the widgets once and wires the
 * buttons to the calendar; Refresh then copies the calendar's state onto them, again on each
 * LateUpdate. The view decides nothing itself: a press only calls the calendar, and the outcome
 * appears at the next Refresh.
 */
#include "services/ui/DailyCalendarView.h"

#include <string>

#include "engine/ui/BackAction.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/DailyCalendar.h"
#include "services/ui/OverlayWidgets.h"

namespace skarvel {

namespace {
const sk::Color kToday{0.98f, 0.72f, 0.12f, 1.0f};
const sk::Color kLater{0.25f, 0.45f, 0.75f, 1.0f};
const sk::Color kClaimed{0.45f, 0.45f, 0.45f, 1.0f};
}  // namespace

DailyCalendarView& DailyCalendarView::Build(DailyCalendar& cal) {
    sk::World& world = cal.world();
    sk::GameObject* root = OverlayWidgets::Canvas(world, "DailyCalendarPopup", kSortingOrder);
    auto* view = root->AddComponent<DailyCalendarView>();
    view->calendar.Reset(&cal);

    // The backdrop keeps taps from reaching the menu while the calendar is open.
    sk::Image* back = OverlayWidgets::Panel(*root, "Panel", {0, 0}, {0, 0}, {0.0f, 0.0f, 0.0f, 0.6f});
    sk::GameObject& p = back->gameObject();
    view->panel.Reset(&p);
    sk::GameObject& box = OverlayWidgets::Panel(p, "Box", {0, 0}, {1040, 420}, {0.1f, 0.14f, 0.3f, 1.0f})->gameObject();
    OverlayWidgets::Label(box, "Title", {0, 160}, {900, 60}, "Daily rewards", 40);
    for (int i = 0; i < 7; ++i) {
        // Tiles stand 144 apart, centred on the box: i = 0 gives -432, i = 3 gives 0 and i = 6
        // gives 432. At 128 wide they leave gaps of 16, and the outer edges at 496 stay inside the
        // box's half width of 520.
        const float x = -432.0f + static_cast<float>(i) * 144.0f;
        auto* b = OverlayWidgets::Button(box, "Day" + std::to_string(i + 1), {x, -20}, {128, 200}, "", kLater);
        view->days[static_cast<size_t>(i)].Reset(b);
        // The caption of the button becomes the day's text, at the top of the tile.
        if (auto* caption = b->GetComponentInChildren<sk::Text>()) {
            caption->text = "Day " + std::to_string(i + 1);
            caption->fontSize = 24;
            if (auto* rect = caption->rectTransform()) {
                rect->SetFixed({0.5f, 1.0f}, {120, 40});
                rect->anchoredPosition = {0, -24};
            }
        }
        view->dayTexts[static_cast<size_t>(i)].Reset(
            OverlayWidgets::Label(b->gameObject(), "Reward", {0, -70}, {120, 40}, "", 26));
        auto* pic = OverlayWidgets::Panel(b->gameObject(), "Picture", {0, 10}, {80, 80}, sk::Color::White());
        // The picture lies over the tile, so it is kept out of the hit test and the tap reaches
        // the button.
        pic->raycastTarget = false;
        pic->preserveAspect = true;
        view->dayPictures[static_cast<size_t>(i)].Reset(pic);
        // Days count from 1 and the arrays from 0. The listener captures this copy by value,
        // because i has moved on by the time of a click.
        const int day = i + 1;
        sk::Ref<DailyCalendar> target(&cal);
        b->onClick.AddListener([target, day] {
            if (target) target->ClickDay(day);
        });
    }
    view->closeButton.Reset(OverlayWidgets::Button(box, "Close", {470, 160}, {70, 70}, "X", {0.75f, 0.2f, 0.2f, 1.0f}));
    view->closeButton->onClick.AddListener([target = sk::Ref<DailyCalendar>(&cal)] {
        if (target) target->ClosePopup();
    });
    // The back key closes it like its X.
    p.AddComponent<sk::BackAction>()->onBack.AddListener([close = sk::Ref<sk::Button>(view->closeButton.get())] {
        // Goes through the button instead of calling ClosePopup, so whatever else listens to the X
        // also hears the back key.
        if (close) close->Press();
    });
    view->Refresh();
    return *view;
}

void DailyCalendarView::LateUpdate() {
    if (!calendar) {
        // The view sits on the canvas root, so destroying its object removes the whole popup.
        world().Destroy(&gameObject());   // the calendar went with its scene
        return;
    }
    Refresh();
}

void DailyCalendarView::Refresh() {
    if (!calendar) return;
    const bool shown = calendar->isShown();
    // The panel is a child of the object that holds this component, so hiding it leaves the view
    // active to notice the next opening. The comparison limits SetActive to real changes.
    if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
    if (!shown) return;
    for (int i = 0; i < 7; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Index k holds day k + 1: k = 2 is day 3, which with a reward of 2 reads "+2", or "Taken"
        // once claimed. A state that is neither Today nor Claimed gets the kLater colour.
        const auto state = calendar->StateOf(i + 1);
        if (days[k]) {
            days[k]->interactable = state == DailyCalendar::DayState::Today;
            if (auto* img = days[k]->gameObject().GetComponent<sk::Image>())
                img->color = state == DailyCalendar::DayState::Today   ? kToday
                             : state == DailyCalendar::DayState::Claimed ? kClaimed
                                                                         : kLater;
        }
        if (dayTexts[k])
            dayTexts[k]->text = state == DailyCalendar::DayState::Claimed ? "Taken"
                                                                          : "+" + std::to_string(calendar->RewardValueOf(i + 1));
        if (dayPictures[k]) {
            const std::string pic = calendar->RewardPictureOf(i + 1);
            dayPictures[k]->sprite.name = pic;
            // The two sides are equal just when the image is in the wrong state: enabled with no
            // picture name, or disabled with one. SetEnabled is therefore called only on a change.
            if (dayPictures[k]->enabled() == pic.empty()) dayPictures[k]->SetEnabled(!pic.empty());
        }
    }
}

}  // namespace skarvel
