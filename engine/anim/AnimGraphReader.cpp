/*
 * Turns parsed JSON into a checked graph, stopping at the first fault. ReadAnimGraph reads
 * parameters, then states, then transitions, because names become vector indices as they are met:
 * state curves and consumed triggers look up parameters, and transitions look up both. Small typed
 * readers give a reason, and callers put the location in front as the error travels outwards. A
 * failed read drops the whole graph, so a half-filled one is not handed out. AnimStateMachine
 * relies on the index and range rules kept here and does not test them again.
 */
#include "engine/anim/AnimGraphReader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace sk {

using Json = nlohmann::json;

namespace {

// Each reader returns false with `err` holding the reason; callers prepend where they are.
bool OnlyKeys(const Json& j, std::initializer_list<std::string_view> allowed, std::string& err) {
    // The value must be an object, because key() throws on an array's iterator. Callers test
    // is_object() first.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            return err = "unknown key '" + it.key() + "'", false;
    return true;
}

// A missing key is an error here, unlike in ReadNumber and ReadBool.
bool ReadName(const Json& j, const char* key, std::string& out, std::string& err) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
        return err = std::string("'") + key + "' must be a non-empty string", false;
    out = it->get<std::string>();
    return true;
}

// A missing key succeeds and leaves `out` untouched, so the default from the struct stands. An
// explicit null counts as present and fails the type test.
bool ReadNumber(const Json& j, const char* key, float& out, std::string& err) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return err = std::string("'") + key + "': expected a number", false;
    out = it->get<float>();
    return true;
}

bool ReadBool(const Json& j, const char* key, bool& out, std::string& err) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return err = std::string("'") + key + "': expected true or false", false;
    out = it->get<bool>();
    return true;
}

bool ReadValue(const Json& j, float& v, std::string& err) {
    if (!j.is_number()) return err = "expected a number", false;
    v = j.get<float>();
    return true;
}

// Demanding exactly three plain numbers lets ReadTrack tell a constant vector from a list of three
// keys, whose elements are arrays.
bool ReadValue(const Json& j, glm::vec3& v, std::string& err) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        return err = "expected [x, y, z]", false;
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// A track is a list of [t, value] keys, or a single constant value.
template <class V>
bool ReadTrack(const Json& j, AnimTrack<V>& track, std::string& err) {
    // The constant form is tried first and its error dropped, since the value may still be a key
    // list. For a vec3, [1, 1, 1] is a constant, while [[0, [1, 1, 1]]] fails here and is read as
    // keys below.
    V constant{};
    std::string ignored;
    if (ReadValue(j, constant, ignored)) {
        // One key is enough: Sample holds it flat on both sides, so every time gives this value.
        track.keys = {{0.0f, constant}};
        return true;
    }
    if (!j.is_array() || j.empty()) return err = "expected a value or a list of [t, value] keys", false;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& k = j[i];
        const std::string at = "key " + std::to_string(i) + ": ";
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) return err = at + "expected [t, value]", false;
        const float t = k[0].get<float>();
        if (t < 0.0f || t > 1.0f) return err = at + "time must be within 0..1", false;
        // Times must increase strictly because Sample divides by the gap between neighbouring
        // keys. They are compared after conversion to float, so two times that round to the same
        // float are refused too.
        if (!track.keys.empty() && t <= track.keys.back().t) return err = at + "times must increase", false;
        V v{};
        if (!ReadValue(k[1], v, err)) return err = at + err, false;
        track.keys.push_back({t, v});
    }
    return true;
}

bool ReadParameter(const Json& j, AnimGraph& g, std::string& err) {
    if (!j.is_object()) return err = "expected an object", false;
    AnimParameter p;
    std::string type;
    if (!OnlyKeys(j, {"name", "type", "default", "curve"}, err) || !ReadName(j, "name", p.name, err) ||
        !ReadName(j, "type", type, err))
        return false;
    // Names must be unique because FindParameter returns the first match, which would leave a
    // second entry unreachable by name.
    if (g.FindParameter(p.name) >= 0) return err = "parameter '" + p.name + "' is declared twice", false;
    const std::string where = "parameter '" + p.name + "': ";
    auto def = j.find("default");
    if (type == "trigger") {
        p.type = AnimParamType::Trigger;
        if (def != j.end()) return err = where + "a trigger has no default", false;
    } else if (type == "bool") {
        p.type = AnimParamType::Bool;
        if (!ReadBool(j, "default", p.defaultBool, err)) return err = where + err, false;
    } else if (type == "float") {
        p.type = AnimParamType::Float;
        if (!ReadNumber(j, "default", p.defaultFloat, err)) return err = where + err, false;
    } else if (type == "int") {
        p.type = AnimParamType::Int;
        // The JSON library stores 2.0 as a floating-point number, so it is refused here and only
        // the form 2 passes.
        if (def != j.end() && !def->is_number_integer()) return err = where + "'default': expected a whole number", false;
        if (def != j.end()) p.defaultInt = def->get<int>();
    } else {
        return err = where + "'type' must be \"trigger\", \"bool\", \"float\" or \"int\"", false;
    }
    if (!ReadBool(j, "curve", p.curve, err)) return err = where + err, false;
    // AnimStateMachine::WriteCurves stores samples in the float slot of a value, which a parameter
    // of another type would not read.
    if (p.curve && p.type != AnimParamType::Float) return err = where + "only a float can be driven by a curve", false;
    g.parameters.push_back(std::move(p));
    return true;
}

// Returns the part's index, appending it on first sight. Parts are compared as text, so a bare
// name and a longer path are two parts even if they lead to the same object.
int PartIndex(AnimGraph& g, const std::string& part) {
    auto it = std::find(g.parts.begin(), g.parts.end(), part);
    if (it != g.parts.end()) return static_cast<int>(it - g.parts.begin());
    g.parts.push_back(part);
    return static_cast<int>(g.parts.size()) - 1;
}

bool ReadChannel(const Json& j, AnimGraph& g, AnimState& s, std::string& err) {
    if (!j.is_object()) return err = "expected an object", false;
    std::string part;
    if (!OnlyKeys(j, {"part", "offset", "rotation", "scale"}, err) || !ReadName(j, "part", part, err)) return false;
    const std::string where = "channel '" + part + "': ";
    PoseChannel c;
    c.part = PartIndex(g, part);
    // Each part has a single channelOfPart slot per state, so a second channel for it would
    // replace the first.
    for (const auto& ch : s.channels)
        if (ch.part == c.part) return err = where + "the part is animated twice", false;
    struct {
        const char* key;
        AnimTrack<glm::vec3>* track;
    } tracks[] = {{"offset", &c.offset}, {"rotation", &c.rotation}, {"scale", &c.scale}};
    // A key that is left out keeps its track empty. That differs from a constant track: an empty
    // one does not mark the property as used in partUse.
    for (auto& t : tracks)
        if (auto it = j.find(t.key); it != j.end() && !ReadTrack(*it, *t.track, err))
            return err = where + "'" + t.key + "': " + err, false;
    s.channels.push_back(std::move(c));
    return true;
}

bool ReadState(const Json& j, AnimGraph& g, std::string& err) {
    if (!j.is_object()) return err = "expected an object", false;
    AnimState s;
    if (!OnlyKeys(j, {"name", "length", "loop", "speed", "rootMotion", "curves", "channels", "consumes"}, err) ||
        !ReadName(j, "name", s.name, err))
        return false;
    if (g.FindState(s.name) >= 0) return err = "state '" + s.name + "' is declared twice", false;
    // ReadTransition takes "Any" as the wildcard before any lookup, so a state of that name could
    // never be the source of a transition.
    if (s.name == "Any") return err = "\"Any\" is reserved for transitions from every state", false;
    const std::string where = "state '" + s.name + "': ";
    if (!ReadNumber(j, "length", s.length, err) || !ReadBool(j, "loop", s.loop, err) ||
        !ReadNumber(j, "speed", s.speed, err))
        return err = where + err, false;
    // Advance divides by the length, so zero must not get through. The negated comparison also
    // rejects NaN, which `length <= 0` would let pass.
    if (!(s.length > 0.0f)) return err = where + "'length' must be above 0", false;
    if (!(s.speed >= 0.0f)) return err = where + "'speed' must not be negative", false;
    if (auto it = j.find("rootMotion"); it != j.end() && !ReadValue(*it, s.rootMotion, err))
        return err = where + "'rootMotion': " + err, false;
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_object()) return err = where + "'curves': expected an object of parameter tracks", false;
        for (auto c = it->begin(); c != it->end(); ++c) {
            ParameterCurve pc;
            // The lookup works only because all parameters were read before the first state. The
            // stored index is later used on the values without a bounds check.
            pc.parameter = g.FindParameter(c.key());
            if (pc.parameter < 0 || !g.parameters[pc.parameter].curve)
                return err = where + "curve '" + c.key() + "': not a parameter marked \"curve\"", false;
            if (!ReadTrack(c.value(), pc.track, err)) return err = where + "curve '" + c.key() + "': " + err, false;
            s.curves.push_back(std::move(pc));
        }
    }
    if (auto it = j.find("consumes"); it != j.end()) {
        if (!it->is_array()) return err = where + "'consumes': expected a list of trigger names", false;
        for (const Json& n : *it) {
            // A non-string entry gets -1 and shares the error path with unknown names; there it is
            // printed as raw JSON.
            const int p = n.is_string() ? g.FindParameter(n.get<std::string>()) : -1;
            if (p < 0 || g.parameters[p].type != AnimParamType::Trigger)
                return err = where + "'consumes': " + (n.is_string() ? "'" + n.get<std::string>() + "'" : n.dump()) +
                             " is not a trigger", false;
            s.consumes.push_back(p);
        }
    }
    if (auto it = j.find("channels"); it != j.end()) {
        if (!it->is_array()) return err = where + "'channels': expected a list", false;
        for (const Json& c : *it)
            if (!ReadChannel(c, g, s, err)) return err = where + err, false;
    }
    // Appended only when complete, so the duplicate check above compares against earlier states
    // alone and indices follow file order.
    g.states.push_back(std::move(s));
    return true;
}

bool ReadCondition(const Json& j, const AnimGraph& g, AnimCondition& c, std::string& err) {
    std::string param, op = "if";
    if (j.is_string()) {
        param = j.get<std::string>();
        // Shorthand: "Run" means op "if" on Run, and "!FinLife" means "ifNot" on FinLife. A
        // parameter whose own name starts with '!' can be reached only through the object form.
        if (!param.empty() && param[0] == '!') param.erase(0, 1), op = "ifNot";
    } else if (j.is_object()) {
        if (!OnlyKeys(j, {"param", "op", "value"}, err) || !ReadName(j, "param", param, err)) return false;
        if (auto it = j.find("op"); it != j.end()) {
            if (!it->is_string()) return err = "'op' must be a string", false;
            op = it->get<std::string>();
        }
        // Without "value" the threshold stays 0, so { "param": "Lane", "op": "equals" } tests for
        // 0.
        if (!ReadNumber(j, "value", c.threshold, err)) return false;
    } else {
        return err = "expected a parameter name or {\"param\", \"op\", \"value\"}", false;
    }
    // An empty string, or "!" alone, ends here as well, since no parameter can have an empty name.
    c.parameter = g.FindParameter(param);
    if (c.parameter < 0) return err = "no parameter named '" + param + "'", false;
    const AnimParamType type = g.parameters[c.parameter].type;
    struct OpName {
        const char* name;
        AnimCondOp op;
        bool trigger, boolean, number, integer;
    };
    // The four flags say which parameter types an op accepts. Triggers take only "if", and floats
    // have no equality ops.
    static const OpName ops[] = {
        {"if", AnimCondOp::If, true, true, false, false},
        {"ifNot", AnimCondOp::IfNot, false, true, false, false},
        {"greater", AnimCondOp::Greater, false, false, true, true},
        {"less", AnimCondOp::Less, false, false, true, true},
        {"equals", AnimCondOp::Equals, false, false, false, true},
        {"notEquals", AnimCondOp::NotEquals, false, false, false, true},
    };
    for (const OpName& o : ops)
        if (op == o.name) {
            const bool fits = (type == AnimParamType::Trigger && o.trigger) || (type == AnimParamType::Bool && o.boolean) ||
                              (type == AnimParamType::Float && o.number) || (type == AnimParamType::Int && o.integer);
            if (!fits) return err = "op '" + op + "' does not apply to parameter '" + param + "'", false;
            // The bound in the next check, 2147483520, is the largest float below 2^31, so the
            // cast to int in Holds stays in range. A value of 2.5 is refused because its floor is
            // 2.
            c.op = o.op;
            // Equality tests compare whole numbers: a fraction, or a value no int holds, never matches.
            if ((c.op == AnimCondOp::Equals || c.op == AnimCondOp::NotEquals) &&
                (c.threshold != std::floor(c.threshold) || std::fabs(c.threshold) > 2147483520.0f))
                return err = "op '" + op + "' needs a whole number 'value'", false;
            return true;
        }
    return err = "unknown op '" + op + "'", false;
}

bool ReadTransition(const Json& j, AnimGraph& g, std::string& err) {
    if (!j.is_object()) return err = "expected an object", false;
    std::string from, to;
    if (!OnlyKeys(j, {"from", "to", "conditions", "exitTime", "canTransitionToSelf", "offset", "duration"}, err) ||
        !ReadName(j, "from", from, err) || !ReadName(j, "to", to, err))
        return false;
    const std::string where = "transition '" + from + "' -> '" + to + "': ";
    AnimTransition t;
    // States are all read by now, so a transition may name any of them, whatever their order in
    // the file.
    t.from = from == "Any" ? AnimTransition::kAnyState : g.FindState(from);
    t.to = g.FindState(to);
    // kAnyState and a failed lookup are both -1, so the name has to be tested as well to tell them
    // apart.
    if (from != "Any" && t.from < 0) return err = where + "no state named '" + from + "'", false;
    if (t.to < 0) return err = where + "no state named '" + to + "'", false;
    // Presence is recorded separately because exitTime defaults to 1, which cannot be told from a
    // written 1.0.
    t.hasExitTime = j.contains("exitTime");
    if (!ReadNumber(j, "exitTime", t.exitTime, err) || !ReadBool(j, "canTransitionToSelf", t.canTransitionToSelf, err) ||
        !ReadNumber(j, "offset", t.offset, err) || !ReadNumber(j, "duration", t.duration, err))
        return err = where + err, false;
    if (!(t.duration >= 0.0f)) return err = where + "'duration' must not be negative", false;
    // Values above 1 are allowed: the machine's time is not wrapped, so 2.5 on a looping state
    // means two and a half cycles.
    if (t.hasExitTime && !(t.exitTime >= 0.0f)) return err = where + "'exitTime' must not be negative", false;
    if (!(t.offset >= 0.0f && t.offset < 1.0f)) return err = where + "'offset' must be within 0..1", false;
    if (auto it = j.find("conditions"); it != j.end()) {
        if (!it->is_array()) return err = where + "'conditions': expected a list", false;
        for (size_t i = 0; i < it->size(); ++i) {
            AnimCondition c;
            if (!ReadCondition((*it)[i], g, c, err))
                return err = where + "condition " + std::to_string(i) + ": " + err, false;
            t.conditions.push_back(c);
        }
    }
    if (t.conditions.empty() && !t.hasExitTime)
        return err = where + "needs conditions or an exit time (it would fire every frame)", false;
    g.transitions.push_back(std::move(t));
    return true;
}

// Applies `fn` to each item of an optional list and stops at the first failure. A missing list
// counts as empty.
template <class Fn>
bool ReadList(const Json& j, const char* key, Fn fn, std::string& err) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array()) return err = std::string("'") + key + "': expected a list", false;
    for (const Json& item : *it)
        if (!fn(item, err)) return false;
    return true;
}

}  // namespace

std::shared_ptr<const AnimGraph> ReadAnimGraph(const Json& j, const std::string& name, std::string& error) {
    auto g = std::make_shared<AnimGraph>();
    g->name = name;
    if (!j.is_object()) return error = "expected a graph object", nullptr;
    if (!OnlyKeys(j, {"parameters", "entry", "states", "transitions"}, error)) return nullptr;
    // This order is fixed whatever the order of keys in the file, and || stops at the first list
    // that fails.
    if (!ReadList(j, "parameters", [&](const Json& p, std::string& e) { return ReadParameter(p, *g, e); }, error) ||
        !ReadList(j, "states", [&](const Json& s, std::string& e) { return ReadState(s, *g, e); }, error) ||
        !ReadList(j, "transitions", [&](const Json& t, std::string& e) { return ReadTransition(t, *g, e); }, error))
        return nullptr;
    if (g->states.empty()) return error = "a graph needs at least one state", nullptr;
    // When the key is missing, entry keeps its default of 0, the first state.
    if (auto it = j.find("entry"); it != j.end()) {
        g->entry = it->is_string() ? g->FindState(it->get<std::string>()) : -1;
        if (g->entry < 0) return error = "'entry' must name a state", nullptr;
    }
    // Transitions from "Any" are tried before the playing state's own.
    std::stable_partition(g->transitions.begin(), g->transitions.end(),
                          [](const AnimTransition& t) { return t.from == AnimTransition::kAnyState; });
    // The per-part tables are built only now, because `parts` grows while states are read and an
    // earlier state's table would be too short. If state A animates only Body (part 0) and B only
    // Fin (part 1), A gets {0, -1} and B gets {-1, 0}.
    g->partUse.assign(g->parts.size(), {});
    for (AnimState& s : g->states) {
        s.channelOfPart.assign(g->parts.size(), -1);
        for (size_t c = 0; c < s.channels.size(); ++c) {
            const PoseChannel& ch = s.channels[c];
            s.channelOfPart[ch.part] = static_cast<int>(c);
            AnimGraph::PartUse& use = g->partUse[ch.part];
            // Flags gather over all states: one state with a scale track is enough to mark the
            // part's scale as used.
            use.offset |= !ch.offset.empty();
            use.rotation |= !ch.rotation.empty();
            use.scale |= !ch.scale.empty();
        }
    }
    return g;
}

}  // namespace sk
