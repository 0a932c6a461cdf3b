/*
 * Works out a button's state afresh from its stored end time and the world's clock at each query,
 * so nothing has to tick. EndOf reads and bounds the end, Remaining turns it into time left, and
 * the availability and the texts follow from that. ButtonClicked writes an end and ResetTimer
 * erases it.
 */
#include "services/TimerButtons.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "services/TimedRewards.h"

namespace skarvel {

namespace {
std::string EndKey(int id) { return std::to_string(id) + ".end"; }
}  // namespace

PackageStore& TimerButtons::Store() const {
    if (!store_) store_.emplace(world(), "timerbuttons");
    return *store_;
}

std::chrono::milliseconds TimerButtons::CooldownOf(int id) const {
    // Negative ids take the default too. With two lengths listed, id 2 gets
    // defaultCooldownSeconds.
    const float s = id >= 0 && static_cast<size_t>(id) < cooldownSeconds.size() ? cooldownSeconds[static_cast<size_t>(id)]
                                                                              : defaultCooldownSeconds;
    return std::chrono::milliseconds(static_cast<int64_t>(std::llround(std::max(0.0f, s) * 1000.0)));
}

std::string TimerButtons::CompleteTextOf(int id) const {
    return id >= 0 && static_cast<size_t>(id) < completeTexts.size() ? completeTexts[static_cast<size_t>(id)] : "";
}

std::optional<WallTime> TimerButtons::EndOf(int id) const {
    bool damaged = false;
    const auto ms = Store().GetInt64(EndKey(id), damaged);
    // A damaged value is treated as run out (the button stays usable); the next click rewrites it.
    if (!ms) return std::nullopt;
    WallTime end = FromEpochMillis(*ms);
    // The device's clock went back: never longer than one cool-down from now.
    const WallTime latest = ClockOf(world()).Now() + CooldownOf(id);
    return std::min(end, latest);
}

std::chrono::milliseconds TimerButtons::Remaining(int id) const {
    const auto end = EndOf(id);
    if (!end) return std::chrono::milliseconds(0);
    // The cast drops fractions, so less than one millisecond left already counts as run out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*end - ClockOf(world()).Now());
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

bool TimerButtons::TimeExpired(int id) const { return Remaining(id).count() <= 0; }

std::string TimerButtons::RemainingTime(int id) const {
    const auto left = Remaining(id);
    return left.count() <= 0 ? CompleteTextOf(id) : TimedRewards::FormatHms(left);
}

void TimerButtons::Initialize(int id, const InitCallback& callback) {
    if (callback) callback(RemainingTime(id), TimeExpired(id), CompleteTextOf(id));
}

void TimerButtons::ButtonClicked(int id, const std::function<void(bool)>& callback) {
    const bool expired = TimeExpired(id);
    // Availability is read before this write, which would otherwise make the answer false. A click
    // during the cool-down leaves the end alone, so repeated presses cannot prolong it. The
    // callback runs last and already sees the new cool-down.
    if (expired) Store().SetInt64(EndKey(id), ToEpochMillis(ClockOf(world()).Now() + CooldownOf(id)));
    if (callback) callback(expired);
}

void TimerButtons::ResetTimer(int id) { Store().Erase(EndKey(id)); }

TimerButtons* TimerButtonsOf(const sk::World& world) { return world.FindObjectOfType<TimerButtons>(true); }

}  // namespace skarvel
