#include "engine/ui/UIEvent.h"

namespace sk {

const std::function<void()>* FindOfferedCall(const GameObject& obj, const std::string& method) {
    for (const auto& c : obj.components())
        if (c->Alive())
            if (const auto* fn = c->FindCall(method)) return fn;
    return nullptr;
}

bool PersistentCall::Invoke() const {
    GameObject* obj = target.get();
    if (!obj || obj->destroying()) return false;
    const auto* fn = FindOfferedCall(*obj, method);
    if (!fn) return false;
    const std::function<void()> call = *fn;   // the call may destroy its own component
    call();
    return true;
}

bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) return err = "expected a list of { \"target\": path, \"method\": name }", false;
    calls.clear();
    calls.resize(j.size());   // sized first: the deferred references keep pointers into it
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        const std::string item = "call " + std::to_string(i) + ": ";
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string() ||
            e.size() != 2)
            return err = item + "expected { \"target\": path, \"method\": name }", false;
        if (e["target"].is_null()) return err = item + "the target may not be null", false;
        PersistentCall& call = calls[i];
        call.method = e["method"].get<std::string>();
        const std::string method = call.method;
        std::string why;
        if (!DeferObjectRef(e["target"], ctx, why, [&call, method, item](GameObject* o, std::string& fail) {
                if (!FindOfferedCall(*o, method))
                    return fail = item + "no component of '" + o->name + "' offers '" + method + "'", false;
                call.target.Reset(o);
                return true;
            }))
            return err = item + why, false;
    }
    return true;
}

}  // namespace sk
