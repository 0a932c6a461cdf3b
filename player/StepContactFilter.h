#pragma once
// The character's capsule and its body volume both touch whatever the character runs into, so each
// trigger event reaches the character's components twice in one physics step. A filter per event
// kind lets the first copy through and drops the rest until the next step.

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace skarvel {

class StepContactFilter {
public:
    // True the first time `other` is seen in the fixed step that ran at `fixedTime`.
    bool FirstThisStep(sk::Collider& other, double fixedTime) {
        if (fixedTime != step_) {
            step_ = fixedTime;
            seen_.clear();
        }
        const bool seen = std::any_of(seen_.begin(), seen_.end(),
                                      [&](const sk::Ref<sk::Collider>& c) { return c.get() == &other; });
        if (!seen) seen_.emplace_back(&other);
        return !seen;
    }

private:
    double step_ = -1.0;
    std::vector<sk::Ref<sk::Collider>> seen_;
};

}  // namespace skarvel
