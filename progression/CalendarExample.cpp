/*
 * Listens to the daily calendar and turns a claimed day into an inventory grant, a popup and a
 * closing sequence. Start subscribes and OnDestroy unsubscribes with the stored token. A click
 * grants first, then spawns the popup, refreshes the game state and leaves the timed clean-up to a
 * coroutine.
 */
#include "progression/CalendarExample.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelAnimation.h"
#include "game/GestionGame.h"
#include "levels/PanelMotions.h"
#include "services/DailyCalendar.h"

namespace skarvel {

CalendarExample::CalendarExample() {
    // The offered name maps to the version without arguments, which supplies calendarPanel itself.
    OfferCall("ShowCalendar", &CalendarExample::ShowCalendarPanel);
    OfferCall("ResetCalendar", &CalendarExample::ResetCalendar);
}

GestionGame* CalendarExample::Game() {
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionGame>(true));
    return gestion.get();
}

void CalendarExample::Start() {
    DailyCalendar* cal = CalendarOf(world());
    if (!cal) return;
    // The listener holds a reference rather than a bare this, so a click that arrives after this
    // component is gone does nothing.
    sk::Ref<CalendarExample> self(this);
    token_ = cal->AddClickListener([self](int day, int value, std::string sprite) {
        if (self) self->CalendarButtonClicked(day, value, sprite);
    });
    listened_.Reset(cal);
}

void CalendarExample::OnDestroy() {
    if (listened_) listened_->onClick.Disconnect(token_);
}

void CalendarExample::CalendarButtonClicked(int dayNumber, int rewardValue, const std::string& rewardSprite) {
    GestionGame* g = Game();
    // Without a game state nothing is granted, yet the popup still appears and the calendar still
    // closes.
    if (g) {
        switch (dayNumber) {
            case 3: g->ActualiseMagnet(rewardValue); break;
            case 4: g->ActualiseTurbo(rewardValue); break;
            case 6: g->ActualiseCubeMagic(rewardValue); break;
            case 7: g->AddKeys(rewardValue); break;
            case 1:
            case 2:
            case 5: g->AddPieces(rewardValue); break;
            default: break;
        }
    }
    sk::GameObject* spawned = nullptr;
    if (popup) {
        sk::Transform* parent = centerOfScreen ? &centerOfScreen->transform : nullptr;
        spawned = world().Instantiate(popup, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
        if (spawned) {
            // The day's picture goes on the popup's first image below its frame (or the frame).
            auto images = spawned->GetComponentsInChildren<sk::Image>(true);
            // With three images the second is used, with one the first, and with none the picture
            // is skipped.
            sk::Image* target = images.size() > 1 ? images[1] : images.empty() ? nullptr : images[0];
            if (target) target->sprite.name = rewardSprite;
        }
    }
    lastPopup_.Reset(spawned);
    if (g) g->ActualiseAfterBack();
    StartCoroutine(CloseSequence(sk::Ref<sk::GameObject>(spawned)));
}

// The popup may be destroyed by others during the waits, so the reference is tested again after
// each. The exit starts after 1.5 seconds and the object goes at 3.5.
sk::Sequence CalendarExample::CloseSequence(sk::Ref<sk::GameObject> spawned) {
    if (DailyCalendar* cal = CalendarOf(world())) cal->ClosePopup();
    co_await sk::WaitForSeconds{1.5f};
    if (spawned)
        if (auto* a = spawned->GetComponent<sk::PanelAnimation>()) a->PlayOutAll();
    co_await sk::WaitForSeconds{2.0f};
    if (spawned) world().Destroy(spawned.get());
}

void CalendarExample::ShowCalendar(sk::GameObject* gs) {
    // The jobs panel is sent out first, and only if it is showing, so the two panels do not stay
    // up together.
    if (sk::GameObject* jobs = world().Find("JobsPanel"); jobs && jobs->activeInHierarchy()) PlayPanelOut(jobs);
    PlayPanelIn(gs);
    if (DailyCalendar* cal = CalendarOf(world())) cal->ShowCalendar();
}

void CalendarExample::ShowCalendarPanel() { ShowCalendar(calendarPanel.get()); }

void CalendarExample::ResetCalendar() {
    if (DailyCalendar* cal = CalendarOf(world())) cal->ResetCalendar();
}

}  // namespace skarvel
