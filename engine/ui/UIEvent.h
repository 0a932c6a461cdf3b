#pragma once
// Widget events (a click, a new slider value...). Game code adds std::function listeners; data
// files can name calls too, each a method that a component of a scene object offers by name
// (Component::OfferCall):
//
//   "onClick": [ { "target": "Canvas/Menu", "method": "LoadOfflineMode" } ]
//
// A named call takes no argument, whatever the event carries. Loading fails when the target
// object does not exist or none of its components offers the method.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"

namespace sk {

struct PersistentCall {
    Ref<GameObject> target;
    std::string method;

    // Calls the method on the first component of the target offering it; false when the target
    // is gone or nothing offers it any more.
    bool Invoke() const;
};

// The first component of `obj` that offers `method`, or null.
const std::function<void()>* FindOfferedCall(const GameObject& obj, const std::string& method);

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
    // removed while it runs take effect from the next Invoke.
    void Invoke(Args... args) const {
        const auto calls = persistentCalls;
        for (const PersistentCall& c : calls) c.Invoke();
        const auto copy = listeners_;
        for (const auto& l : copy) l.second(args...);
    }

    std::vector<PersistentCall> persistentCalls;

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId next_ = 1;
};

bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, LoadContext& ctx, std::string& err);

template <class... Args>
struct FieldCodec<UIEvent<Args...>> {
    static bool Read(const Json& j, UIEvent<Args...>& v, LoadContext& ctx, std::string& err) {
        return ReadPersistentCalls(j, v.persistentCalls, ctx, err);
    }
};

}  // namespace sk
