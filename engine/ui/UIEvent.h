#pragma once
// Widget events (a click, a new slider value...). Game code adds std::function listeners; data
// files name calls, each a method of a component of a scene object (see UICall.h):
//
//   "onClick": [ { "target": "Canvas/Menu", "method": "LoadOfflineMode" },
//                { "target": "Canvas/Shop", "component": "GameObject", "method": "SetActive", "arg": true },
//                { "target": "Canvas/Controls", "component": "ButtonEvent", "method": "Turbo",
//                  "arg": { "object": "Canvas/Controls/BtnTurbo" } } ]
//
// "component" is optional (the first component of the target offering the method is used); "arg"
// is a literal (true, 3, 0.5, "text"), { "object": path } for an object or component parameter,
// or absent for a method that takes nothing or takes the event's own value. Loading fails, naming
// the call, when the target is missing, nothing on it offers the method or the argument does not fit.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/UICall.h"

namespace sk {

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;             // data name of the component type; "" = whichever offers it
    std::string method;
    CallValue arg;                     // the literal or object argument
    bool passEventValue = false;       // the method takes the event's value
    const CallMethod* resolved = nullptr;   // null: a call the component offers by name

    // Runs the call; false when the target is gone or nothing offers the method any more.
    bool Invoke(const CallValue& eventValue = {}) const;
};

// The first component of `obj` that offers `method` by name, or null.
const std::function<void()>* FindOfferedCall(const GameObject& obj, const std::string& method);

// What an event passes to a named call that takes its value.
template <class... Args>
struct EventValue {
    static constexpr CallArgKind kind = CallArgKind::None;
    static CallValue Make(const Args&...) { return {}; }
};
template <>
struct EventValue<bool> {
    static constexpr CallArgKind kind = CallArgKind::Bool;
    static CallValue Make(bool v) { return v; }
};
template <>
struct EventValue<int> {
    static constexpr CallArgKind kind = CallArgKind::Int;
    static CallValue Make(int v) { return v; }
};
template <>
struct EventValue<std::string> {
    static constexpr CallArgKind kind = CallArgKind::String;
    static CallValue Make(const std::string& v) { return v; }
};
template <>
struct EventValue<float> {
    static constexpr CallArgKind kind = CallArgKind::Float;
    static CallValue Make(float v) { return v; }
};

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    // Adds a listener; the id removes it again.
    ListenerId AddListener(Listener fn) {
        listeners_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    // Removes the listeners added by code; the calls named in data stay.
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size() + persistentCalls.size(); }

    // Runs the named calls, then the listeners in the order they were added. Listeners added or
    // removed while it runs take effect from the next Invoke. Both lists are copied before anything
    // runs: a call may destroy the event's owner (a button that loads another scene).
    void Invoke(Args... args) const {
        const auto calls = persistentCalls;
        const auto copy = listeners_;
        const CallValue value = EventValue<Args...>::Make(args...);
        for (const PersistentCall& c : calls) c.Invoke(value);
        for (const auto& l : copy) l.second(args...);
    }

    std::vector<PersistentCall> persistentCalls;

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId next_ = 1;
};

// Reads a list of named calls for an event whose value is of kind `eventKind`.
bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, CallArgKind eventKind, LoadContext& ctx,
                         std::string& err);

template <class... Args>
struct FieldCodec<UIEvent<Args...>> {
    static bool Read(const Json& j, UIEvent<Args...>& v, LoadContext& ctx, std::string& err) {
        return ReadPersistentCalls(j, v.persistentCalls, EventValue<Args...>::kind, ctx, err);
    }
};

}  // namespace sk
