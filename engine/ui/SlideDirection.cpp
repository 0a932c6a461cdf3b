/*
 * Converts between places on a track and fractions from 0 to 1, mirroring the reversed directions
 * so that callers need not treat them apart.
 */
#include "engine/ui/SlideDirection.h"

#include <algorithm>
#include <tuple>

namespace sk {

namespace {
bool Vertical(SlideDirection d) { return d == SlideDirection::BottomToTop || d == SlideDirection::TopToBottom; }
bool Reversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }
}  // namespace

float FractionAlong(SlideDirection dir, const UIRect& track, glm::vec2 p) {
    const int axis = Vertical(dir) ? 1 : 0;
    const float len = track.max[axis] - track.min[axis];
    if (len <= 0.0f) return 0.0f;
    const float t = std::clamp((p[axis] - track.min[axis]) / len, 0.0f, 1.0f);
    // On a track from 100 to 300, x 150 gives 0.25 left to right and 0.75 right to left.
    return Reversed(dir) ? 1.0f - t : t;
}

void AnchorAlong(RectTransform& rt, SlideDirection dir, float from, float to) {
    const int axis = Vertical(dir) ? 1 : 0;
    const int cross = 1 - axis;
    // Mirroring also swaps the ends, which keeps them in order: 0 to 0.3 becomes 0.7 to 1.
    if (Reversed(dir)) std::tie(from, to) = std::make_pair(1.0f - to, 1.0f - from);
    rt.anchorMin[axis] = from;
    rt.anchorMax[axis] = to;
    rt.anchorMin[cross] = 0.0f;
    rt.anchorMax[cross] = 1.0f;
}

}  // namespace sk
