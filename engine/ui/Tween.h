#pragma once
// A handle to one running tween (see TweenSystem.h). Setters chain:
//
//   TweenSystem::Of(world).Move(coin.transform, target, 0.4f).SetEase(Ease::InQuad).OnComplete([&] { ... });
//
// The handle may outlive its tween: once the tween has ended or was killed, every call on it does
// nothing and active() reads false.

#include <cstdint>
#include <functional>

#include "engine/ui/Easing.h"

namespace sk {

class TweenSystem;
using TweenId = uint64_t;

class Tween {
public:
    Tween() = default;
    Tween(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

    // The easing curve (default: OutQuad).
    Tween& SetEase(Ease ease);
    // Waits this many seconds before moving (the start value is the one at creation).
    Tween& SetDelay(float seconds);
    // Runs on unscaled time, so it plays while the game is paused (default: scaled time).
    Tween& SetUnscaled(bool unscaled = true);
    // Called once, on the frame the tween reaches its end value; not when it is killed, nor when
    // its object is destroyed first.
    Tween& OnComplete(std::function<void()> fn);

    // Stops it where it is; with `complete`, jumps to the end value and runs OnComplete.
    void Kill(bool complete = false);
    bool active() const;
    TweenId id() const { return id_; }

private:
    TweenSystem* system_ = nullptr;
    TweenId id_ = 0;
};

}  // namespace sk
