#pragma once
// The simple animation component: plays one state of a graph (its clip) and nothing more, for
// objects that only need a motion switched on and off (a warning blink, a rotating hazard). The
// graph's transitions and parameters play no part: a looping clip runs until stopped, one that
// does not loop holds its last pose and stops playing at its end. Disable the component to freeze
// the object where it is; Stop puts it back at the clip's start.
//
// Scene data: {"type": "Animation", "controller": "LifeBarWarning", "clip": "Blink",
//              "playAutomatically": true, "speed": 1}

#include <string>

#include "engine/anim/AnimationPlayer.h"

namespace sk {

class Animation : public AnimationPlayer {
public:
    std::string clip;                 // the state to play; "" plays the graph's entry state
    bool playAutomatically = true;    // start playing when created

    void Awake() override;

    // Plays the clip from its start.
    void Play();
    // Plays another state of the graph from its start; false when there is no such state.
    bool Play(const std::string& state);
    // Stops and rewinds to the clip's start pose.
    void Stop();
    // Back to the start of the playing state, still playing if it was.
    void Rewind();
    bool isPlaying() const { return playing_; }

protected:
    bool Advancing() const override { return playing_; }
    bool FollowsTransitions() const override { return false; }
    void AfterStep() override;

private:
    bool Restart(const std::string& state);
    bool playing_ = false;
};

}  // namespace sk
