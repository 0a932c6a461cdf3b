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

void ScriptedInput::Sample(InputFrame& frame) {
    InputStateSource::Sample(frame);
    frame.axisValues.insert(frame.axisValues.end(), axes_.begin(), axes_.end());
    // A tap was held for the frame just sampled; it is let go for the next one.
    for (Key k : taps_) SetKey(k, false);
    taps_.clear();
}

}  // namespace sk
