#pragma once
// Methods that data files may name in widget events, with one optional argument:
//
//   "onClick": [ { "target": "Canvas/Controls", "component": "ButtonEvent", "method": "Turbo",
//                  "arg": { "object": "Canvas/Controls/BtnTurbo" } } ]
//
// A method without argument is found either here or among the calls its component offers by
// name (Component::OfferCall), so anything Invoke can run, a button can run too. Methods that
// take a value (bool, int, float, string, a scene object or a component of one) are added here by
// the layer that owns the type:
//
//   CallRegistry::Global().Add("ButtonEvent", "Turbo", &ButtonEvent::Turbo);   // void Turbo(Animator*)
//
// Everything is checked when the file loads: the target exists, it has the component, the method
// exists there and the argument fits. A method that takes the event's own value (a slider's float,
// a toggle's bool) gets it when the data give no "arg".

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"

namespace sk {

// The value handed to a named method: nothing, a literal, or a scene object (for object and
// component parameters; the component is looked up on it at call time).
using CallValue = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

enum class CallArgKind { None, Bool, Int, Float, String, Object, Component };

// How a C++ parameter type maps to a CallValue.
template <class A, class Enable = void>
struct CallArg;

template <>
struct CallArg<bool> {
    static constexpr CallArgKind kind = CallArgKind::Bool;
    static bool From(const CallValue& v) { return std::holds_alternative<bool>(v) && std::get<bool>(v); }
};
template <>
struct CallArg<int> {
    static constexpr CallArgKind kind = CallArgKind::Int;
    static int From(const CallValue& v) { return std::holds_alternative<int>(v) ? std::get<int>(v) : 0; }
};
template <>
struct CallArg<float> {
    static constexpr CallArgKind kind = CallArgKind::Float;
    static float From(const CallValue& v) {
        if (std::holds_alternative<float>(v)) return std::get<float>(v);
        return std::holds_alternative<int>(v) ? static_cast<float>(std::get<int>(v)) : 0.0f;
    }
};
template <>
struct CallArg<std::string> {
    static constexpr CallArgKind kind = CallArgKind::String;
    static std::string From(const CallValue& v) {
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
    }
};
template <>
struct CallArg<const std::string&> : CallArg<std::string> {};
template <>
struct CallArg<GameObject*> {
    static constexpr CallArgKind kind = CallArgKind::Object;
    static GameObject* From(const CallValue& v) {
        return std::holds_alternative<Ref<GameObject>>(v) ? std::get<Ref<GameObject>>(v).get() : nullptr;
    }
};
template <class C>
struct CallArg<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr CallArgKind kind = CallArgKind::Component;
    static C* From(const CallValue& v) {
        GameObject* o = CallArg<GameObject*>::From(v);
        return o ? o->GetComponent<C>() : nullptr;
    }
    static bool Fits(const GameObject& o) { return o.GetComponent<C>() != nullptr; }
};

// One method a data file may name.
struct CallMethod {
    std::string type;     // the component type's data name ("GameObject" for the object itself)
    std::string method;
    CallArgKind arg = CallArgKind::None;
    // The target carries something that offers the method.
    std::function<bool(const GameObject&)> has;
    // For component parameters: the given object carries the parameter's component type.
    std::function<bool(const GameObject&)> argFits;
    // Calls it; false when the target no longer carries the component.
    std::function<bool(GameObject&, const CallValue&)> call;
};

class CallRegistry {
public:
    // The registry scene loads use.
    static CallRegistry& Global();

    // A component method with no argument or one argument of a supported kind.
    template <class T>
    void Add(std::string type, std::string method, void (T::*fn)()) {
        CallMethod m = Base<T>(std::move(type), std::move(method));
        m.call = [fn](GameObject& o, const CallValue&) {
            T* c = o.GetComponent<T>();
            if (!c) return false;
            (c->*fn)();
            return true;
        };
        Put(std::move(m));
    }
    template <class T, class A>
    void Add(std::string type, std::string method, void (T::*fn)(A)) {
        using Arg = CallArg<std::conditional_t<std::is_same_v<A, const std::string&>, A, std::decay_t<A>>>;
        CallMethod m = Base<T>(std::move(type), std::move(method));
        m.arg = Arg::kind;
        if constexpr (Arg::kind == CallArgKind::Component) m.argFits = [](const GameObject& o) { return Arg::Fits(o); };
        m.call = [fn](GameObject& o, const CallValue& v) {
            T* c = o.GetComponent<T>();
            if (!c) return false;
            (c->*fn)(Arg::From(v));
            return true;
        };
        Put(std::move(m));
    }
    // A method of the scene object itself (type "GameObject"), e.g. SetActive.
    void AddObjectMethod(std::string method, CallArgKind arg, std::function<void(GameObject&, const CallValue&)> fn);

    const CallMethod* Find(std::string_view type, std::string_view method) const;
    // Every registered method of that name, in registration order.
    std::vector<const CallMethod*> FindAll(std::string_view method) const;

private:
    template <class T>
    static CallMethod Base(std::string type, std::string method) {
        CallMethod m;
        m.type = std::move(type);
        m.method = std::move(method);
        m.has = [](const GameObject& o) { return o.GetComponent<T>() != nullptr; };
        return m;
    }
    void Put(CallMethod m);

    std::vector<std::unique_ptr<CallMethod>> methods_;   // stable addresses: calls keep pointers
};

// The name of an argument kind, for load errors ("a number").
const char* CallArgKindName(CallArgKind k);

}  // namespace sk
