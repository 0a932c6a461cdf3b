#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace sk {

void ScriptedInput::Tap(Key key) {
    SetKey(key, true);
    taps_.push_back(key);
}

void ScriptedInput::SetAxis(const std::string& axis, float value) {
    std::erase_if(axes_, [&](const auto& a) { return a.first == axis; });
    if (value != 0.0f) axes_.emplace_back(axis, value);
}

void ScriptedInput::PointerDown(const glm::vec2& position) {
    SetPointer(position);
    SetMouseButton(MouseButton::Left, true);
}

void ScriptedInput::PointerUp(const glm::vec2& position) {
    SetPointer(position);
    SetMouseButton(MouseButton::Left, false);
}

void ScriptedInput::At(int frames, std::function<void(ScriptedInput&)> action) {
    if (!action) return;
    steps_.push_back({samples_ + static_cast<uint64_t>(frames < 0 ? 0 : frames), nextOrder_++, std::move(action)});
}

void ScriptedInput::Sample(InputFrame& frame) {
    // Steps may add steps (also for this very frame): take the due ones until none is left.
    for (;;) {
        auto due = std::min_element(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (due == steps_.end() || due->due > samples_) break;
        auto action = std::move(due->action);
        steps_.erase(due);
        action(*this);
    }
    ++samples_;
    InputStateSource::Sample(frame);
    frame.axisValues.insert(frame.axisValues.end(), axes_.begin(), axes_.end());
    // A tap was held for the frame just sampled; it is let go for the next one.
    for (Key k : taps_) SetKey(k, false);
    taps_.clear();
}

}  // namespace sk
