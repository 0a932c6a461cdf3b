#pragma once
// The receivers of network callbacks. Receivers may be added or removed while a callback is
// being delivered: a removed one is skipped at once, an added one is served from the next call.

#include <algorithm>
#include <vector>

#include "services/network/NetworkCallbacks.h"

namespace sk::net {

class CallbackList {
public:
    void Add(NetworkCallbacks* r) {
        if (r && std::find(receivers_.begin(), receivers_.end(), r) == receivers_.end()) receivers_.push_back(r);
    }
    void Remove(NetworkCallbacks* r) {
        auto it = std::find(receivers_.begin(), receivers_.end(), r);
        if (it == receivers_.end()) return;
        if (depth_ > 0) *it = nullptr;   // compacted once the delivery ends
        else receivers_.erase(it);
    }
    // Calls `f(receiver)` on every receiver.
    template <class F>
    void Each(F&& f) {
        ++depth_;
        const size_t n = receivers_.size();
        for (size_t i = 0; i < n; ++i)
            if (NetworkCallbacks* r = receivers_[i]) f(*r);
        if (--depth_ == 0) std::erase(receivers_, nullptr);
    }

private:
    std::vector<NetworkCallbacks*> receivers_;
    int depth_ = 0;
};

} // namespace sk::net
