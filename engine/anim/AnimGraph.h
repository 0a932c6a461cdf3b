#pragma once
// An animator graph: parameters, states and transitions, read once from a JSON file (see
// AnimGraphReader.h for the file format) and shared, read-only, by every animator that plays it.
// The per-object state (parameter values, current state, time) lives in AnimStateMachine.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sk {

enum class AnimParamType { Trigger, Bool, Float, Int };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Trigger;
    bool defaultBool = false;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool curve = false;   // a float written every frame by a curve of the playing state
};

// Keys at normalised times 0..1, linearly interpolated, held flat before the first and after the last.
template <class V>
struct AnimTrack {
    struct Key {
        float t;
        V value;
    };
    std::vector<Key> keys;

    bool empty() const { return keys.empty(); }
    // The value at normalised time t; `fallback` when the track has no key.
    V Sample(float t, const V& fallback) const {
        if (keys.empty()) return fallback;
        if (t <= keys.front().t) return keys.front().value;
        for (size_t i = 1; i < keys.size(); ++i)
            if (t < keys[i].t) {
                const Key& a = keys[i - 1];
                const Key& b = keys[i];
                return glm::mix(a.value, b.value, (t - a.t) / (b.t - a.t));
            }
        return keys.back().value;
    }
};

// Procedural motion of one named part while a state plays: a descendant name or path, or "." for
// the animated object itself.
struct PoseChannel {
    int part = -1;                    // index into AnimGraph::parts
    AnimTrack<glm::vec3> offset;      // added to the part's rest position (parent space)
    AnimTrack<glm::vec3> rotation;    // Euler degrees, applied after the rest rotation
    AnimTrack<glm::vec3> scale;       // multiplies the rest scale
};

struct ParameterCurve {
    int parameter = -1;
    AnimTrack<float> track;
};

struct AnimState {
    std::string name;
    float length = 1.0f;              // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;
    glm::vec3 rootMotion{0.0f};       // local displacement per second while the state plays
    std::vector<PoseChannel> channels;
    std::vector<ParameterCurve> curves;
    // Triggers this state swallows while it plays, when no transition takes them: a mover that
    // sets "idle" every still frame must not leave it pending for the next run.
    std::vector<int> consumes;
    // The channel of each graph part, or -1 (filled by the reader).
    std::vector<int> channelOfPart;
};

enum class AnimCondOp { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimCondition {
    int parameter = -1;
    AnimCondOp op = AnimCondOp::If;
    float threshold = 0.0f;
};

struct AnimTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalised time of `from` at which it may fire
    bool canTransitionToSelf = false; // only meaningful from "Any"
    float offset = 0.0f;              // normalised time the target state starts at
    float duration = 0.0f;            // seconds over which the pose blends from the old state
};

class AnimGraph {
public:
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;   // "Any" transitions first, then file order
    std::vector<std::string> parts;            // every part any state animates, in first-seen order
    // Per part, what any state animates of it: only those are written, so a part whose position no
    // state touches can still be moved by code (or a tween) while its scale pulses.
    struct PartUse {
        bool offset = false, rotation = false, scale = false;
    };
    std::vector<PartUse> partUse;
    int entry = 0;

    // Index of a parameter, or -1.
    int FindParameter(std::string_view n) const;
    // Index of a state, or -1.
    int FindState(std::string_view n) const;
};

}  // namespace sk
