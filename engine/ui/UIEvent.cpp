/*
 * Connects method names in data files to C++ code. ReadPersistentCalls checks the JSON and defers
 * a fix-up for each call; once the target is known, Resolve picks a registered CallMethod or a
 * call that a component offers by name, and the fix-up stores the target and argument. Invoke
 * later runs the stored method, or searches for the offered call again if none was stored.
 * Registration has to come before the fix-ups, because Resolve looks methods up there.
 */
#include "engine/ui/UIEvent.h"

#include <typeindex>

#include "engine/data/ComponentRegistry.h"

namespace sk {

// ---- the registry -----------------------------------------------------------------------------

CallRegistry& CallRegistry::Global() {
    // Built on first use, so registrations made during static initialisation in other files find
    // it ready.
    static CallRegistry registry;
    return registry;
}

void CallRegistry::Put(CallMethod m) {
    // Type and method name alone form the key, so adding an overload with another parameter type
    // replaces the earlier entry.
    for (auto& existing : methods_)
        if (existing->type == m.type && existing->method == m.method) {
            *existing = std::move(m);   // re-registration keeps the address calls hold
            return;
        }
    methods_.push_back(std::make_unique<CallMethod>(std::move(m)));
}

void CallRegistry::AddObjectMethod(std::string method, CallArgKind arg,
                                   std::function<void(GameObject&, const CallValue&)> fn) {
    CallMethod m;
    m.type = "GameObject";
    m.method = std::move(method);
    m.arg = arg;
    // Fits every object, which is why Resolve leaves this type out of its component search and
    // tries it last.
    m.has = [](const GameObject&) { return true; };
    m.call = [fn = std::move(fn)](GameObject& o, const CallValue& v) {
        fn(o, v);
        return true;
    };
    Put(std::move(m));
}

const CallMethod* CallRegistry::Find(std::string_view type, std::string_view method) const {
    for (auto& m : methods_)
        if (m->type == type && m->method == method) return m.get();
    return nullptr;
}

std::vector<const CallMethod*> CallRegistry::FindAll(std::string_view method) const {
    std::vector<const CallMethod*> out;
    for (auto& m : methods_)
        if (m->method == method) out.push_back(m.get());
    return out;
}

const char* CallArgKindName(CallArgKind k) {
    switch (k) {
        case CallArgKind::None: return "no argument";
        case CallArgKind::Bool: return "true or false";
        case CallArgKind::Int: return "a whole number";
        case CallArgKind::Float: return "a number";
        case CallArgKind::String: return "a string";
        case CallArgKind::Object: return "{ \"object\": path }";
        case CallArgKind::Component: return "{ \"object\": path } of an object with the parameter's component";
    }
    return "?";
}

// ---- calls ------------------------------------------------------------------------------------

namespace {

// The component of `obj` whose data type name is `type` and that offers `method` by name.
const std::function<void()>* FindOfferedCallOn(const GameObject& obj, const std::string& type,
                                               const std::string& method) {
    // Matches the exact dynamic type, so a component derived from the named type is passed over.
    // If the object has several of that type, the first live one offering the method is used.
    const ComponentType* t = ComponentRegistry::Global().Find(type);
    if (!t) return nullptr;
    for (const auto& c : obj.components())
        if (c->Alive() && std::type_index(typeid(*c)) == t->cpp)
            if (const auto* fn = c->FindCall(method)) return fn;
    return nullptr;
}

}  // namespace

// When several components offer the same name, the first live one in component order wins; naming
// the component in the data selects another.
const std::function<void()>* FindOfferedCall(const GameObject& obj, const std::string& method) {
    for (const auto& c : obj.components())
        if (c->Alive())
            if (const auto* fn = c->FindCall(method)) return fn;
    return nullptr;
}

bool PersistentCall::Invoke(const CallValue& eventValue) const {
    GameObject* obj = target.get();
    // An object already being destroyed is treated as gone, so a late event does not run calls on
    // it.
    if (!obj || obj->destroying()) return false;
    if (resolved) return resolved->call(*obj, passEventValue ? eventValue : arg);
    // Searched at every call and not cached, because the function found belongs to a component
    // that may be removed between two events.
    const auto* fn = component.empty() ? FindOfferedCall(*obj, method) : FindOfferedCallOn(*obj, component, method);
    if (!fn) return false;
    const std::function<void()> call = *fn;   // the call may destroy its own component
    call();
    return true;
}

// ---- reading calls from data ------------------------------------------------------------------

namespace {

// Strict about JSON types: 1 is refused for a bool and 2.0 for a whole number, while a float
// parameter accepts 3 and stores 3.0. A failed test breaks out to the shared error and leaves the
// output unchanged.
bool ReadLiteral(const Json& a, CallArgKind kind, CallValue& out, std::string& err) {
    switch (kind) {
        case CallArgKind::Bool:
            if (!a.is_boolean()) break;
            out = a.get<bool>();
            return true;
        case CallArgKind::Int:
            if (!a.is_number_integer()) break;
            out = a.get<int>();
            return true;
        case CallArgKind::Float:
            if (!a.is_number()) break;
            out = a.get<float>();
            return true;
        case CallArgKind::String:
            if (!a.is_string()) break;
            out = a.get<std::string>();
            return true;
        default: break;
    }
    err = std::string("'arg': expected ") + CallArgKindName(kind);
    return false;
}

// Picks the method for a call whose target is known (run as a fix-up, once every object exists).
bool Resolve(PersistentCall& call, GameObject& o, bool hasArg, CallArgKind eventKind, std::string& err) {
    // With a component named, the registry is asked first, then the calls that component offers.
    // Without one the order is reversed: an offered call wins and leaves m null, then come
    // registered component methods in registration order.
    const CallRegistry& reg = CallRegistry::Global();
    const CallMethod* m = nullptr;
    if (!call.component.empty()) {
        m = reg.Find(call.component, call.method);
        // The comma expression sets the message and returns false in one statement; the same form
        // is used for the errors below.
        if (m && !m->has(o)) return err = "object '" + o.name + "' has no component '" + call.component + "'", false;
        if (!m && !FindOfferedCallOn(o, call.component, call.method))
            return err = "no component '" + call.component + "' of '" + o.name + "' offers '" + call.method + "'", false;
    } else if (!FindOfferedCall(o, call.method)) {
        for (const CallMethod* cand : reg.FindAll(call.method))
            if (cand->type != "GameObject" && cand->has(o)) {
                m = cand;
                break;
            }
        // Nothing on it offers the method: the object's own methods (SetActive) come last.
        if (!m) m = reg.Find("GameObject", call.method);
        if (!m) return err = "no component of '" + o.name + "' offers '" + call.method + "'", false;
    }
    // Null records that an offered call was chosen, and Invoke takes it as the sign to search by
    // name. Offered calls take no argument, so an "arg" given for one is refused below.
    call.resolved = m;
    const CallArgKind want = m ? m->arg : CallArgKind::None;
    if (want == CallArgKind::None) {
        if (hasArg) return err = "'" + call.method + "' takes no argument", false;
        return true;
    }
    // A whole-number event may feed a float method, since CallArg<float> widens it: 3 arrives as
    // 3.0. A float event does not fit an int method.
    if (!hasArg) {
        // Without an argument in the data the method receives the event's own value.
        const bool fits = eventKind == want || (want == CallArgKind::Float && eventKind == CallArgKind::Int);
        if (!fits) return err = "'" + call.method + "' needs an 'arg': " + CallArgKindName(want), false;
        call.passEventValue = true;
    }
    return true;
}

}  // namespace

bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, CallArgKind eventKind, LoadContext& ctx,
                         std::string& err) {
    static const char* kShape = "expected { \"target\": path, \"component\"?: type, \"method\": name, \"arg\"?: value }";
    if (!j.is_array()) return err = std::string("expected a list of calls ") + kShape, false;
    calls.clear();
    // For the same reason the owner must not grow or shrink the list until the fix-ups have run.
    calls.resize(j.size());   // sized first: the deferred references keep pointers into it
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        const std::string item = "call " + std::to_string(i) + ": ";
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string())
            return err = item + kShape, false;
        // Refusing unknown keys catches slips such as "agr", which would otherwise be ignored and
        // could leave the method receiving the event's value.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
                return err = item + "unknown key '" + it.key() + "'", false;
        // Refused here because the fix-up dereferences the target without testing it.
        if (e["target"].is_null()) return err = item + "the target may not be null", false;
        PersistentCall& call = calls[i];
        call.method = e["method"].get<std::string>();
        if (auto c = e.find("component"); c != e.end()) {
            if (!c->is_string()) return err = item + "'component' must be a type name", false;
            call.component = c->get<std::string>();
        }
        const Json* arg = e.contains("arg") ? &e["arg"] : nullptr;

        // The argument's shape is checked once the method is known, in the same fix-up.
        std::string why;
        // Kept apart from the value because an explicit null differs from no "arg" at all: null
        // passes a null pointer to an object or component parameter, while a missing one passes
        // the event's value.
        const bool hasArg = arg != nullptr;
        // Copied, as is the path resolver, because the fix-up may run after the document and
        // context given here are gone. Only the call itself is captured by reference.
        const Json argCopy = arg ? *arg : Json();
        auto resolve = ctx.resolvePath;
        if (!DeferObjectRef(e["target"], ctx, why,
                            [&call, hasArg, argCopy, eventKind, item, resolve](GameObject* o, std::string& fail) {
                                // Has to come first: it sets call.resolved, which decides how the
                                // argument is read. Errors gain the position counted from 0, so
                                // the third call reports "call 2: ".
                                if (!Resolve(call, *o, hasArg, eventKind, fail)) return fail = item + fail, false;
                                // Set only after the method is found, so an unresolved call keeps
                                // an empty target and Invoke returns false for it.
                                call.target.Reset(o);
                                if (!hasArg) return true;
                                // Resolve has already refused an argument for methods that take
                                // none, so a real kind is expected from here on.
                                const CallArgKind want = call.resolved ? call.resolved->arg : CallArgKind::None;
                                if (want == CallArgKind::Object || want == CallArgKind::Component) {
                                    if (argCopy.is_null()) return call.arg = Ref<GameObject>(), true;
                                    if (!argCopy.is_object() || argCopy.size() != 1 || !argCopy.contains("object") ||
                                        !argCopy["object"].is_string())
                                        return fail = item + "'arg': expected " + CallArgKindName(want), false;
                                    const std::string path = argCopy["object"].get<std::string>();
                                    GameObject* a = resolve ? resolve(path) : nullptr;
                                    if (!a) return fail = item + "'arg': no object at '" + path + "'", false;
                                    // Catches a wrong object at load time. The component is still
                                    // looked up again at each call, and the method receives null
                                    // if it has been removed since.
                                    if (want == CallArgKind::Component && call.resolved->argFits &&
                                        !call.resolved->argFits(*a))
                                        return fail = item + "'arg': object '" + a->name +
                                                      "' lacks the component '" + call.method + "' takes",
                                               false;
                                    call.arg = Ref<GameObject>(a);
                                    return true;
                                }
                                std::string bad;
                                if (!ReadLiteral(argCopy, want, call.arg, bad)) return fail = item + bad, false;
                                return true;
                            }))
            return err = item + why, false;
    }
    return true;
}

}  // namespace sk
