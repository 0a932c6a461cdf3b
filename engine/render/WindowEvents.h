#pragma once
// What the window tells the game: focus lost and regained (a running level pauses and the save is
// flushed, as players expect), a quit asked for, the picture's size changed. The windowed host
// provides it to the world (world.Provide<sk::WindowEvents>); components listen:
//
//   if (auto* w = world().Get<sk::WindowEvents>())
//       focusListener = w->onFocusChanged.Add([this](bool focused) { if (!focused) Pause(); });
//   ...  w->onFocusChanged.Remove(focusListener);   // in OnDestroy

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sk {

template <class... Args>
class WindowSignal {
public:
    using Id = uint64_t;
    Id Add(std::function<void(Args...)> fn) {
        listeners_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void Remove(Id id) { std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }); }
    // Listeners added or removed by a listener take effect from the next call.
    void Emit(Args... args) const {
        const auto copy = listeners_;
        for (const auto& l : copy) l.second(args...);
    }
    size_t size() const { return listeners_.size(); }

private:
    std::vector<std::pair<Id, std::function<void(Args...)>>> listeners_;
    Id next_ = 1;
};

struct WindowEvents {
    WindowSignal<bool> onFocusChanged;       // false: the window lost the focus (or was minimised)
    WindowSignal<> onQuitRequested;          // the close button: with a listener the game decides
                                             // (it asks first); with none the window closes
    WindowSignal<int, int> onResized;        // new drawable size, pixels
    bool focused = true;
};

}  // namespace sk
