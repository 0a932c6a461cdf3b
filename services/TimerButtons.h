#pragma once
// The timer-button package: cool-down buttons by id. A button is available until it is clicked;
// the click that finds it available starts its cool-down, and it is available again once the
// cool-down has run out, app restarts included (the end time is stored). The cool-down length and
// the text shown when it has run out are settings per id (lists indexed by the id).
//
// Stored: "pkg.timerbuttons.<id>.end" (milliseconds since 1970), flushed at each click.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/PackageStore.h"
#include "services/TimerButtonIDs.h"
#include "services/WallClock.h"

namespace skarvel {

class TimerButtons : public sk::Component {
public:
    std::vector<float> cooldownSeconds = {86400.0f, 86400.0f};   // per id: the cool-down length
    std::vector<std::string> completeTexts = {"Share", "Rate"};    // per id: text once run out
    float defaultCooldownSeconds = 86400.0f;                       // ids past the end of the list

    using InitCallback = std::function<void(const std::string& remainingText, bool interactable,
                                            const std::string& completeText)>;

    // Reports the button's state to `callback` at once: the remaining-time text ("hh:mm:ss", or
    // the complete text when run out), whether it can be clicked, and its complete text.
    void Initialize(int id, const InitCallback& callback);
    // The time left as "hh:mm:ss", or the complete text once run out.
    std::string RemainingTime(int id) const;
    std::chrono::milliseconds Remaining(int id) const;
    bool TimeExpired(int id) const;
    // The player pressed the button: `callback` gets whether it was available; if it was, its
    // cool-down starts now.
    void ButtonClicked(int id, const std::function<void(bool timeExpired)>& callback);
    // Makes the button available at once (and forgets its stored end).
    void ResetTimer(int id);

    // Typed-id forms.
    void Initialize(TimerButtonIDs id, const InitCallback& cb) { Initialize(static_cast<int>(id), cb); }
    std::string RemainingTime(TimerButtonIDs id) const { return RemainingTime(static_cast<int>(id)); }
    bool TimeExpired(TimerButtonIDs id) const { return TimeExpired(static_cast<int>(id)); }
    void ButtonClicked(TimerButtonIDs id, const std::function<void(bool)>& cb) { ButtonClicked(static_cast<int>(id), cb); }

    std::chrono::milliseconds CooldownOf(int id) const;
    std::string CompleteTextOf(int id) const;


private:
    PackageStore& Store() const;
    std::optional<WallTime> EndOf(int id) const;

    mutable std::optional<PackageStore> store_;
};

// The world's timer-button package (the first found), or null.
TimerButtons* TimerButtonsOf(const sk::World& world);

}  // namespace skarvel
