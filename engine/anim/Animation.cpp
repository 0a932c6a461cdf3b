/*
 * Plays one graph state under the playing_ flag: the base class's Step moves time on while the
 * flag is set, then calls AfterStep, which clears it once a state that does not loop has reached
 * its end.
 */
#include "engine/anim/Animation.h"

#include <cstdio>

namespace sk {

void Animation::Awake() {
    AnimationPlayer::Awake();
    if (!clip.empty() && hasGraph() && !machine().Play(clip))
        std::fprintf(stderr, "object '%s': animation: graph '%s' has no state '%s'\n", name().c_str(),
                     controller.name.c_str(), clip.c_str());
    playing_ = playAutomatically && hasGraph();
}

bool Animation::Restart(const std::string& state) {
    // A controller assigned since the last step must start first, or the search would go through
    // the old graph's states.
    Sync();
    if (!hasGraph()) return false;
    if (state.empty()) return machine().Play(machine().graph()->states[machine().graph()->entry].name);
    return machine().Play(state);
}

void Animation::Play() { playing_ = Restart(clip); }

bool Animation::Play(const std::string& state) {
    if (!Restart(state)) return false;
    clip = state;
    return playing_ = true;
}

void Animation::Stop() {
    Restart(clip);
    RefreshPose();
    playing_ = false;
}

void Animation::AfterStep() {
    const AnimState* s = machine().current();
    if (s && !s->loop && machine().normalizedTime() >= 1.0f) playing_ = false;
}

void Animation::Rewind() { machine().Play(machine().currentStateName()); }

}  // namespace sk
