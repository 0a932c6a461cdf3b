#pragma once
// The per-object side of an animator graph: parameter values, the playing state and its
// normalised time. Advance moves time on, fires at most one transition per call, and reports the
// root motion of the time that passed. A transition switches state at once (conditions, curves
// and root motion are the new state's from then on); with a duration, the pose alone fades from
// the old state, which keeps playing underneath, to the new one over that many seconds.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimGraph.h"

namespace sk {

// The evaluated pose of one named part: applied on top of the part's rest transform.
struct PartPose {
    std::string part;
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

class AnimStateMachine {
public:
    // Starts `graph` (may be null) in its entry state with every parameter at its default.
    void Reset(std::shared_ptr<const AnimGraph> graph);
    const AnimGraph* graph() const { return graph_.get(); }
    const std::shared_ptr<const AnimGraph>& sharedGraph() const { return graph_; }

    // Parameter access by name. Setters return false (and change nothing) when the graph has no
    // parameter of that name and type; getters then read false / 0.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;
    bool SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    bool SetInteger(std::string_view name, int v);
    int GetInteger(std::string_view name) const;
    bool IsParameterControlledByCurve(std::string_view name) const;

    // Jumps to a state at once (no transition); false when there is no such state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    // Advances `dt` seconds of playback (already multiplied by the animator's speed). Returns the
    // root motion displacement over that time, in the object's local axes. Without
    // `followTransitions` the playing state just runs on (a clip played on its own).
    glm::vec3 Advance(float dt, bool followTransitions = true);

    // The playing state, or null without a graph.
    const AnimState* current() const;
    const std::string& currentStateName() const;
    // Normalised time of the playing state: 0 at its start, 1 at its end, growing past 1 with each
    // loop (and past the end of a state that does not loop).
    float normalizedTime() const { return time_; }
    // The index of the last transition that fired (-1 until one fires).
    int lastTransition() const { return lastTransition_; }
    // Whether the pose is still fading from the previous state.
    bool isBlending() const { return previous_ >= 0; }

    // Fills `out` with one entry per graph part, in graph order; parts the playing state does not
    // animate get the identity pose.
    void EvaluatePose(std::vector<PartPose>& out) const;

private:
    struct Value {
        bool b = false;
        float f = 0.0f;
        int i = 0;
    };
    Value* Find(std::string_view name, AnimParamType type);
    const Value* Find(std::string_view name, AnimParamType type) const;
    bool Holds(const AnimCondition& c) const;
    bool ExitReached(const AnimTransition& t, float before) const;
    void Enter(int state, float normalizedTime, float blend = 0.0f);
    void WriteCurves();
    static void SamplePart(const AnimState& s, float t, size_t part, PartPose& out);

    std::shared_ptr<const AnimGraph> graph_;
    std::vector<Value> values_;
    int state_ = -1;
    float time_ = 0.0f;
    int lastTransition_ = -1;
    int previous_ = -1;           // the state the pose fades from, or -1
    float previousTime_ = 0.0f;
    float blendLeft_ = 0.0f;      // seconds
    float blendTotal_ = 0.0f;
};

}  // namespace sk
