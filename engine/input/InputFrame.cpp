/*
 * Folds one source's report into another field by field, so several sources can feed a single
 * frame without knowing of each other.
 */
#include "engine/input/InputFrame.h"

#include <cmath>

namespace sk {

void InputFrame::Merge(const InputFrame& o) {
    for (size_t i = 0; i < keys.size(); ++i) keys[i].Merge(o.keys[i]);
    for (size_t i = 0; i < mouse.size(); ++i) mouse[i].Merge(o.mouse[i]);
    if (o.hasPointer) hasPointer = true, pointer = o.pointer;
    scroll += o.scroll;
    touches.insert(touches.end(), o.touches.begin(), o.touches.end());
    for (size_t p = 0; p < pads.size(); ++p) {
        GamepadFrame& pad = pads[p];
        const GamepadFrame& other = o.pads[p];
        pad.connected |= other.connected;
        for (size_t b = 0; b < pad.buttons.size(); ++b) pad.buttons[b].Merge(other.buttons[b]);
        // Magnitudes are compared, so -0.8 replaces 0.5; on a tie the value already here stays.
        for (size_t a = 0; a < pad.axes.size(); ++a)
            if (std::fabs(other.axes[a]) > std::fabs(pad.axes[a])) pad.axes[a] = other.axes[a];
    }
    axisValues.insert(axisValues.end(), o.axisValues.begin(), o.axisValues.end());
    text += o.text;
    // A source that does not know the size reports 0, which must not overwrite a known one.
    if (o.screenSize.x > 0.0f && o.screenSize.y > 0.0f) screenSize = o.screenSize;
}

}  // namespace sk
