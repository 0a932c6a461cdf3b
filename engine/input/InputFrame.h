#pragma once
// What the input sources report for one frame, merged before the Input service reads it.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputCodes.h"

namespace sk {

constexpr int kMaxGamepads = 4;

// A button as a source saw it: held now, and whether it went down or up since the last sample
// (so a press and release between two samples still shows as a press).
struct ButtonLatch {
    bool held = false;
    bool pressed = false;
    bool released = false;

    // Records the button's new state.
    void Set(bool down) {
        if (down && !held) pressed = true;
        if (!down && held) released = true;
        held = down;
    }
    void Merge(const ButtonLatch& o) {
        held |= o.held;
        pressed |= o.pressed;
        released |= o.released;
    }
};

struct TouchPoint {
    int64_t id = 0;       // the finger, as the device numbers it
    glm::vec2 position{0.0f};
    bool began = false;   // first reported this sample
    bool ended = false;   // lifted (reported once more, then gone)
};

struct GamepadFrame {
    bool connected = false;
    std::array<ButtonLatch, static_cast<size_t>(GamepadButton::Count)> buttons{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
};

struct InputFrame {
    std::array<ButtonLatch, static_cast<size_t>(Key::Count)> keys{};
    std::array<ButtonLatch, static_cast<size_t>(MouseButton::Count)> mouse{};
    bool hasPointer = false;          // a source knows where the mouse pointer is
    glm::vec2 pointer{0.0f};          // screen pixels, origin top-left, y downwards
    glm::vec2 scroll{0.0f};
    std::vector<TouchPoint> touches;
    std::array<GamepadFrame, kMaxGamepads> pads{};
    std::vector<std::pair<std::string, float>> axisValues;   // axes set directly (scripted)
    std::string text;                 // UTF-8 text typed since the last sample, in order
    glm::vec2 screenSize{0.0f};       // the window's size in pixels when a source knows it (else 0)

    // Adds another source's report: buttons held by either, the later pointer, all touches,
    // the stronger stick value, every direct axis value, the typed text after this one's.
    void Merge(const InputFrame& other);
};

}  // namespace sk
