#pragma once
// The pre-race countdown of a room: it starts from the room property "StartTime" (a value of
// the shared clock) and runs out `Duration()` seconds later, once.

#include <string>

namespace sk::net {

class RoomCountdown {
public:
    static constexpr float kDefaultDuration = 5.0f;

    void SetDuration(float seconds) { duration_ = seconds; }
    float Duration() const { return duration_; }
    // (Re)starts from a start time of the shared clock.
    void Start(double startTime) { startTime_ = startTime; running_ = true; }
    void Stop() { running_ = false; }
    bool Running() const { return running_; }
    // Seconds left at shared time `now` (negative once past).
    double Remaining(double now) const { return duration_ - (now - startTime_); }
    // Advances to `now`; true exactly once, when the countdown runs out.
    bool Update(double now);
    // "Game starts in {0} seconds" with the seconds left to two decimals; "" when not running.
    std::string Text(double now) const;

private:
    float duration_ = kDefaultDuration;
    double startTime_ = 0;
    bool running_ = false;
};

} // namespace sk::net
