#pragma once
// Easing curves for tweens and panel animations. Every curve maps 0 to 0 and 1 to 1; the "Back"
// curves overshoot in between (easeOutBack passes the target and settles back onto it).

#include <string>
#include <utility>
#include <vector>

namespace sk {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutBounce,
};

// The eased progress for a linear progress t (clamped to 0..1).
float Evaluate(Ease ease, float t);

// The names data files use ("linear", "easeOutQuad", "easeOutBack", ...), for enum fields.
const std::vector<std::pair<std::string, Ease>>& EaseNames();

}  // namespace sk
