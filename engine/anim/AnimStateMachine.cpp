/*
 * Plays one graph for one object: it holds parameter values, the current state and its time, and
 * an optional state being blended out. Reset must supply a graph before anything plays. Advance
 * moves time forward, fires at most one transition and returns the root motion; EvaluatePose then
 * samples the part poses without changing the machine. Times are normalised but not wrapped, so
 * they keep growing past 1, and PoseTime folds or clamps them for sampling. Entries in values_
 * line up with the graph's parameters by index.
 */
#include "engine/anim/AnimStateMachine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace sk {

namespace {
// Has static lifetime so that currentStateName can return a reference when no state is playing.
const std::string kNoState;

// Where in its cycle a state's pose is read: looping states wrap, the others hold their end.
float PoseTime(const AnimState& s, float t) { return s.loop ? t - std::floor(t) : std::min(t, 1.0f); }
}  // namespace

void AnimStateMachine::Reset(std::shared_ptr<const AnimGraph> graph) {
    graph_ = std::move(graph);
    values_.clear();
    // Clearing the state before Enter keeps it from blending out of an index that belonged to the
    // old graph.
    state_ = -1;
    time_ = 0.0f;
    lastTransition_ = -1;
    previous_ = -1;
    if (!graph_) return;
    for (const AnimParameter& p : graph_->parameters) values_.push_back({p.defaultBool, p.defaultFloat, p.defaultInt});
    Enter(graph_->entry, 0.0f);
}

AnimStateMachine::Value* AnimStateMachine::Find(std::string_view name, AnimParamType type) {
    return const_cast<Value*>(static_cast<const AnimStateMachine*>(this)->Find(name, type));
}

const AnimStateMachine::Value* AnimStateMachine::Find(std::string_view name, AnimParamType type) const {
    if (!graph_) return nullptr;
    const int i = graph_->FindParameter(name);
    // A type mismatch is treated like an unknown name, so SetFloat on an int parameter changes
    // nothing and returns false.
    return i >= 0 && graph_->parameters[i].type == type ? &values_[i] : nullptr;
}

bool AnimStateMachine::SetTrigger(std::string_view name) {
    Value* v = Find(name, AnimParamType::Trigger);
    return v && (v->b = true);
}

bool AnimStateMachine::ResetTrigger(std::string_view name) {
    Value* v = Find(name, AnimParamType::Trigger);
    if (v) v->b = false;
    return v != nullptr;
}

bool AnimStateMachine::IsTriggerSet(std::string_view name) const {
    const Value* v = Find(name, AnimParamType::Trigger);
    return v && v->b;
}

bool AnimStateMachine::SetBool(std::string_view name, bool b) {
    Value* v = Find(name, AnimParamType::Bool);
    if (v) v->b = b;
    return v != nullptr;
}

bool AnimStateMachine::GetBool(std::string_view name) const {
    const Value* v = Find(name, AnimParamType::Bool);
    return v && v->b;
}

// On a curve parameter the value lasts only until the playing state's curve, if it has one, writes
// it again.
bool AnimStateMachine::SetFloat(std::string_view name, float f) {
    Value* v = Find(name, AnimParamType::Float);
    if (v) v->f = f;
    return v != nullptr;
}

float AnimStateMachine::GetFloat(std::string_view name) const {
    const Value* v = Find(name, AnimParamType::Float);
    return v ? v->f : 0.0f;
}

bool AnimStateMachine::SetInteger(std::string_view name, int i) {
    Value* v = Find(name, AnimParamType::Int);
    if (v) v->i = i;
    return v != nullptr;
}

int AnimStateMachine::GetInteger(std::string_view name) const {
    const Value* v = Find(name, AnimParamType::Int);
    return v ? v->i : 0;
}

bool AnimStateMachine::IsParameterControlledByCurve(std::string_view name) const {
    if (!graph_) return false;
    const int i = graph_->FindParameter(name);
    return i >= 0 && graph_->parameters[i].curve;
}

bool AnimStateMachine::Play(std::string_view state, float normalizedTime) {
    const int i = graph_ ? graph_->FindState(state) : -1;
    if (i < 0) return false;
    Enter(i, std::max(0.0f, normalizedTime));
    return true;
}

const AnimState* AnimStateMachine::current() const {
    return graph_ && state_ >= 0 ? &graph_->states[state_] : nullptr;
}

const std::string& AnimStateMachine::currentStateName() const {
    const AnimState* s = current();
    return s ? s->name : kNoState;
}

void AnimStateMachine::Enter(int state, float normalizedTime, float blend) {
    // Only two states are ever blended. Entering a new one during a blend drops the older state,
    // and the state that was current becomes the one to fade out.
    previous_ = -1;
    if (blend > 0.0f && state_ >= 0) {
        previous_ = state_;
        previousTime_ = time_;
        blendLeft_ = blendTotal_ = blend;
    }
    state_ = state;
    time_ = normalizedTime;
    // Must come last, as it samples the new state at the new time.
    WriteCurves();
}

void AnimStateMachine::WriteCurves() {
    const AnimState& s = graph_->states[state_];
    // Parameters without a curve in this state keep their last value.
    for (const ParameterCurve& c : s.curves) values_[c.parameter].f = c.track.Sample(PoseTime(s, time_), 0.0f);
}

bool AnimStateMachine::Holds(const AnimCondition& c) const {
    const Value& v = values_[c.parameter];
    const bool isInt = graph_->parameters[c.parameter].type == AnimParamType::Int;
    const float n = isInt ? static_cast<float>(v.i) : v.f;
    switch (c.op) {
        case AnimCondOp::If: return v.b;
        case AnimCondOp::IfNot: return !v.b;
        case AnimCondOp::Greater: return n > c.threshold;
        case AnimCondOp::Less: return n < c.threshold;
        // The ints are compared directly, not through `n`, because a float cannot hold every large
        // int exactly.
        case AnimCondOp::Equals: return v.i == static_cast<int>(c.threshold);
        case AnimCondOp::NotEquals: return v.i != static_cast<int>(c.threshold);
    }
    return false;
}

bool AnimStateMachine::ExitReached(const AnimTransition& t, float before) const {
    const AnimState& s = graph_->states[state_];
    // A looping state offers an exit time below 1 once per cycle, as its time passes that point;
    // otherwise the exit stays open once reached.
    if (!s.loop || t.exitTime >= 1.0f) return time_ >= t.exitTime;
    // Counts how often the exit point has been passed. With exitTime 0.25, a step from 1.2 to 1.3
    // gives floor(1.05) = 1 against floor(0.95) = 0 and opens the exit; a step from 1.3 to 1.5
    // gives 1 against 1 and does not.
    return std::floor(time_ - t.exitTime) > std::floor(before - t.exitTime);
}

glm::vec3 AnimStateMachine::Advance(float dt, bool followTransitions) {
    const AnimState* s = current();
    if (!s) return glm::vec3(0.0f);
    dt = std::max(0.0f, dt);
    if (previous_ >= 0) {
        const AnimState& p = graph_->states[previous_];
        // The outgoing state keeps moving at its own speed, while the blend itself runs down in
        // plain seconds.
        previousTime_ += dt * p.speed / p.length;
        blendLeft_ -= dt;
        if (blendLeft_ <= 0.0f) previous_ = -1;
    }
    const float before = time_;
    time_ += dt * s->speed / s->length;
    // Root motion runs while the state plays: a state that does not loop stops moving at its end.
    const float played = s->loop ? time_ - before : std::min(time_, 1.0f) - std::min(before, 1.0f);
    // `played` times length gives seconds at speed 1. With length 2, speed 1 and 3 units per
    // second, a step of 0.4 from time 0.9 reaches 1.1, of which 0.1 counts: 3 * 0.2 = 0.6 units.
    const glm::vec3 motion = s->rootMotion * (played * s->length);
    if (!followTransitions) {
        WriteCurves();
        return motion;
    }

    const auto& transitions = graph_->transitions;
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimTransition& t = transitions[i];
        // Without the self test, an "Any" transition on a bool that stays true would restart its
        // target on each call.
        if (t.from == AnimTransition::kAnyState ? (t.to == state_ && !t.canTransitionToSelf) : t.from != state_)
            continue;
        if (t.hasExitTime && !ExitReached(t, before)) continue;
        // All conditions must hold; an empty list passes, leaving the exit time to decide. Curve
        // parameters still have the values from before this step, since WriteCurves runs later.
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimCondition& c) { return Holds(c); }))
            continue;
        // Firing consumes the triggers it tested; triggers it did not test stay set.
        for (const AnimCondition& c : t.conditions)
            if (graph_->parameters[c.parameter].type == AnimParamType::Trigger) values_[c.parameter].b = false;
        lastTransition_ = static_cast<int>(i);
        Enter(t.to, t.offset, t.duration);
        // Returns the motion of the state just left. Its `consumes` list is skipped, and time
        // beyond the exit point is not carried over.
        return motion;
    }
    for (int p : s->consumes) values_[p].b = false;
    WriteCurves();
    return motion;
}

void AnimStateMachine::SamplePart(const AnimState& s, float t, size_t part, PartPose& out) {
    // A part this state does not animate gets the neutral pose, so a blend eases it to or from
    // rest.
    const int c = s.channelOfPart[part];
    if (c < 0) {
        out.offset = glm::vec3(0.0f);
        out.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        out.scale = glm::vec3(1.0f);
        return;
    }
    const PoseChannel& ch = s.channels[c];
    out.offset = ch.offset.Sample(t, glm::vec3(0.0f));
    out.rotation = EulerToQuat(ch.rotation.Sample(t, glm::vec3(0.0f)));
    out.scale = ch.scale.Sample(t, glm::vec3(1.0f));
}

void AnimStateMachine::EvaluatePose(std::vector<PartPose>& out) const {
    const AnimState* s = current();
    if (!s) return out.clear();
    const float t = PoseTime(*s, time_);
    out.resize(graph_->parts.size());
    const AnimState* from = previous_ >= 0 ? &graph_->states[previous_] : nullptr;
    // The share of the new state: with 0.05 s left of a 0.2 s blend it is 0.75.
    const float weight = from && blendTotal_ > 0.0f ? 1.0f - blendLeft_ / blendTotal_ : 1.0f;
    for (size_t p = 0; p < out.size(); ++p) {
        PartPose& pose = out[p];
        if (pose.part != graph_->parts[p]) pose.part = graph_->parts[p];   // no allocation per frame
        SamplePart(*s, t, p, pose);
        if (!from) continue;
        PartPose old;
        SamplePart(*from, PoseTime(*from, previousTime_), p, old);
        pose.offset = glm::mix(old.offset, pose.offset, weight);
        pose.rotation = glm::slerp(old.rotation, pose.rotation, weight);
        pose.scale = glm::mix(old.scale, pose.scale, weight);
    }
}

}  // namespace sk
