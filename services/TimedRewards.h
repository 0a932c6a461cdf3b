#pragma once
// The timed-rewards package: a countdown that keeps running while the app is closed, because it
// stores its deadline (the wall-clock time it runs out) rather than the time left. The attempts
// refill (NbEssai) sits on the same object and listens to its two events.
//
//   initialised (error, message)  once, at Start, after the stored deadline is read
//   can claim                     once each time the countdown runs out (checked every frame)
//
// Claim restarts the countdown for `countdownSeconds`. A claim made while the run-out is being
// reported (from a can-claim listener) counts the new countdown from the moment the old one ran
// out, so refills that fell due while the app was closed all arrive (one per frame) instead of
// one per launch; any other claim counts from now.
//
// Stored: "pkg.timedrewards.<timerId>.deadline" (milliseconds since 1970), flushed at each claim.

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "services/PackageStore.h"
#include "services/Signal.h"
#include "services/WallClock.h"

namespace skarvel {

class TimedRewards : public sk::Component {
public:
    std::string timerId = "default";   // names this countdown in the store
    float countdownSeconds = 1800.0f;  // the countdown's length (a scene setting)

    Signal<bool, std::string> onInitialize;   // (error, errorMessage)
    Signal<> onCanClaim;

    // Restarts the countdown (the package's claim of reward 0).
    void Claim();
    // Advances the remaining time (once per frame by its user; Update checks the run-out too).
    void Tick();
    // Stops the countdown and forgets its deadline.
    void Clear();

    // Time left, 0 when not running or run out.
    std::chrono::milliseconds RemainingTime() const;
    // The time left as "hh:mm:ss", two digits each (hours grow past 99 when they must).
    std::string RemainingText() const;
    // A countdown is running (set and not yet reported as run out).
    bool IsRunning() const { return deadline_.has_value() && !dueReported_; }
    // The countdown ran out and nobody has claimed since.
    bool CanClaim() const { return deadline_.has_value() && ClockNow() >= *deadline_; }
    bool initialized() const { return initialized_; }
    // The error the initialised event carried ("" when none).
    const std::string& initError() const { return initError_; }

    // "hh:mm:ss" of a duration, rounded up to whole seconds (a countdown reads 00:00:00 only once
    // it has run out); negative counts as 0.
    static std::string FormatHms(std::chrono::milliseconds d);

    TimedRewards();
    void Start() override;
    void Update() override;

private:
    WallTime ClockNow() const;
    void Check();
    std::chrono::milliseconds Length() const;
    PackageStore& Store();
    void Save();

    std::optional<PackageStore> store_;
    std::optional<WallTime> deadline_;
    std::chrono::milliseconds remaining_{0};
    bool dueReported_ = false;   // can-claim raised for the current deadline
    bool inCanClaim_ = false;    // listeners of can-claim are running
    bool initialized_ = false;
    std::string initError_;
};

}  // namespace skarvel
