#pragma once
// The animation controller of a scene object: a state machine from an animator graph, driven by
// named triggers, bools, floats and ints. A trigger stays set until a transition that tests it
// fires (ResetTrigger clears it by hand); bools, floats and ints keep their values. Disabling the
// component pauses it where it is.
//
//   anim->SetTrigger("Jump");           // consumed by the next transition that tests "Jump"
//   anim->SetBool("FinLife", true);
//   anim->applyRootMotion = true;       // the playing state's root motion moves the object
//
// Scene data: {"type": "Animator", "controller": "Character", "speed": 1, "applyRootMotion": false,
//              "applyPose": true, "unscaledTime": false}

#include <string>
#include <string_view>

#include "engine/anim/AnimationPlayer.h"

namespace sk {

class Animator : public AnimationPlayer {
public:
    // Setters return false and change nothing when the graph has no parameter of that name and
    // kind (the call is harmless, as for a graph that does not use a trigger the code sets).
    bool SetTrigger(std::string_view name) { return machine().SetTrigger(name); }
    bool ResetTrigger(std::string_view name) { return machine().ResetTrigger(name); }
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const { return machine().IsTriggerSet(name); }
    bool SetBool(std::string_view name, bool value) { return machine().SetBool(name, value); }
    // A bool's value (false when there is no such bool).
    bool GetBool(std::string_view name) const { return machine().GetBool(name); }
    bool SetFloat(std::string_view name, float value) { return machine().SetFloat(name, value); }
    float GetFloat(std::string_view name) const { return machine().GetFloat(name); }
    bool SetInteger(std::string_view name, int value) { return machine().SetInteger(name, value); }
    int GetInteger(std::string_view name) const { return machine().GetInteger(name); }
    // Whether the graph marks the parameter as written by its states' curves.
    bool IsParameterControlledByCurve(std::string_view name) const {
        return machine().IsParameterControlledByCurve(name);
    }

    // Switches to a state at once, at a normalised time; false when the graph has no such state.
    bool Play(std::string_view state, float normalizedTime = 0.0f) { return machine().Play(state, normalizedTime); }
    // Back to the entry state with every parameter at its default, parts at their rest pose.
    void Rebind();
};

}  // namespace sk
