#include "services/TimedRewards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/World.h"

namespace skarvel {

namespace {
const char* kDeadline = "deadline";
}

TimedRewards::TimedRewards() {
    OfferCall("Claim", &TimedRewards::Claim);
}

WallTime TimedRewards::ClockNow() const { return ClockOf(world()).Now(); }

std::chrono::milliseconds TimedRewards::Length() const {
    return std::chrono::milliseconds(static_cast<int64_t>(std::llround(std::max(0.0f, countdownSeconds) * 1000.0)));
}

PackageStore& TimedRewards::Store() {
    // Opened at first use, so an id set after creation (by code) still names the data.
    if (!store_) store_.emplace(world(), "timedrewards." + timerId);
    return *store_;
}

void TimedRewards::Start() {
    initError_.clear();
    bool damaged = false;
    const auto stored = Store().GetInt64(kDeadline, damaged);
    if (countdownSeconds <= 0.0f) {
        initError_ = "timer '" + timerId + "': the countdown length must be more than 0 seconds";
    } else if (damaged) {
        // Left as it is: the next claim writes a fresh one.
        initError_ = "timer '" + timerId + "': stored value '" + Store().Key(kDeadline) + "' is not a time";
    } else if (stored) {
        deadline_ = FromEpochMillis(*stored);
        // A deadline further away than one countdown means the device's clock went back; the
        // player never waits longer than one countdown.
        const WallTime latest = ClockNow() + Length();
        if (*deadline_ > latest) {
            deadline_ = latest;
            Save();
        }
    }
    initialized_ = true;
    onInitialize.Emit(!initError_.empty(), initError_);
    Tick();
}

void TimedRewards::Update() { Check(); }

void TimedRewards::Tick() {
    Check();
    if (!deadline_) {
        remaining_ = std::chrono::milliseconds(0);
        return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - ClockNow());
    remaining_ = left.count() > 0 ? left : std::chrono::milliseconds(0);
}

void TimedRewards::Check() {
    if (!initialized_ || !deadline_ || dueReported_ || ClockNow() < *deadline_) return;
    dueReported_ = true;
    inCanClaim_ = true;
    onCanClaim.Emit();
    inCanClaim_ = false;
}

void TimedRewards::Claim() {
    // A countdown of no length (reported at initialisation) would run out on every frame.
    if (Length().count() <= 0) return;
    const WallTime now = ClockNow();
    if (inCanClaim_ && deadline_) {
        // Counted from the run-out; one that fell due while the app was closed is reported on a
        // later frame, so its user (which stops claiming at its own limit) gets each one.
        deadline_ = *deadline_ + Length();
    } else {
        deadline_ = now + Length();
    }
    dueReported_ = false;
    Save();
    remaining_ = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - now);
    if (remaining_.count() < 0) remaining_ = std::chrono::milliseconds(0);
}

void TimedRewards::Clear() {
    deadline_.reset();
    dueReported_ = false;
    remaining_ = std::chrono::milliseconds(0);
    Store().Erase(kDeadline);
}

void TimedRewards::Save() { Store().SetInt64(kDeadline, ToEpochMillis(*deadline_)); }

std::chrono::milliseconds TimedRewards::RemainingTime() const { return remaining_; }

std::string TimedRewards::RemainingText() const { return FormatHms(remaining_); }

std::string TimedRewards::FormatHms(std::chrono::milliseconds d) {
    const int64_t total = d.count() > 0 ? (d.count() + 999) / 1000 : 0;   // 0.2 s left still reads 00:00:01
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return buf;
}

}  // namespace skarvel
