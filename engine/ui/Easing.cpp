/*
 * Maps linear progress to eased progress with closed formulas and no state. The Out curves are the
 * In curves mirrored through u = 1 - t, and the InOut curves join a half of each at 0.5.
 */
#include "engine/ui/Easing.h"

#include <algorithm>

namespace sk {

namespace {
constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1; each branch first shifts t to its own lowest point, then
// evaluates. The second bottoms out at 0.75 when t is 1.5 / 2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - u * u;
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - u * u * u;
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        // Dips below zero first: t = 0.5 gives about -0.088, and OutBack gives 1.088 there.
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: return 1.0f - u * u * ((kBack + 1.0f) * u - kBack);
        case Ease::OutBounce: return OutBounce(t);
    }
    return t;
}

const std::vector<std::pair<std::string, Ease>>& EaseNames() {
    static const std::vector<std::pair<std::string, Ease>> names = {
        {"linear", Ease::Linear},         {"easeInQuad", Ease::InQuad},   {"easeOutQuad", Ease::OutQuad},
        {"easeInOutQuad", Ease::InOutQuad}, {"easeInCubic", Ease::InCubic}, {"easeOutCubic", Ease::OutCubic},
        {"easeInOutCubic", Ease::InOutCubic}, {"easeInBack", Ease::InBack}, {"easeOutBack", Ease::OutBack},
        {"easeOutBounce", Ease::OutBounce},
    };
    return names;
}

}  // namespace sk
