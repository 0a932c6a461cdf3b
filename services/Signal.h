#pragma once
// The events the stand-in packages raise (countdown initialised, can claim, calendar clicked):
// listeners connect with a token and disconnect with it. A listener may disconnect itself, or
// connect another one, while the event runs; the new one hears the next event.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace skarvel {

template <class... Args>
class Signal {
public:
    using Token = uint64_t;

    // Adds a listener; returns its token (never 0).
    Token Connect(std::function<void(Args...)> fn) {
        listeners_.push_back({++last_, std::move(fn)});
        return last_;
    }
    // Removes a listener; an unknown or 0 token does nothing.
    void Disconnect(Token token) {
        for (auto& l : listeners_)
            if (l.token == token) l.fn = nullptr;
    }
    // Calls every listener connected before the call, in order.
    void Emit(Args... args) {
        const size_t n = listeners_.size();
        ++depth_;
        for (size_t i = 0; i < n; ++i)
            if (listeners_[i].fn) {
                auto fn = listeners_[i].fn;   // a copy: the listener may disconnect itself
                fn(args...);
            }
        // Disconnected listeners are dropped once no Emit is running (one may run inside another).
        if (--depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
    }
    size_t size() const {
        size_t n = 0;
        for (auto& l : listeners_) n += l.fn ? 1 : 0;
        return n;
    }

private:
    struct Listener {
        Token token;
        std::function<void(Args...)> fn;
    };
    std::vector<Listener> listeners_;
    Token last_ = 0;
    int depth_ = 0;
};

}  // namespace skarvel
