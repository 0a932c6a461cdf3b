#pragma once
// An axis-aligned rectangle in UI space: screen pixels with the origin at the bottom-left corner
// and y pointing up (the same way up as the world and as GL's window coordinates). The window
// layer flips its top-left mouse coordinates with ScreenFromWindow before handing them over.

#include <algorithm>

#include <glm/glm.hpp>

namespace sk {

struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Inclusive on the low edges, exclusive on the high ones, so two touching rects never both hit.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    // The overlap of two rects (empty, with max <= min, when they do not meet).
    UIRect Intersect(const UIRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    bool operator==(const UIRect&) const = default;
};

// A top-left, y-down window position (SDL's mouse and touch) in UI space.
inline glm::vec2 ScreenFromWindow(glm::vec2 windowPos, glm::vec2 screenSize) {
    return {windowPos.x, screenSize.y - windowPos.y};
}

}  // namespace sk
