/*
 * Keeps the newest 16 poses in a ring with strictly rising times. Push holds that order, and
 * Sample depends on it for its search and its division.
 */
#include "services/network/PoseInterpolator.h"

namespace sk::net {

void PoseInterpolator::Push(double time, const glm::vec3& position, const glm::quat& rotation) {
    if (count_ > 0 && time <= At(count_ - 1).time) return;   // late or repeated: sequenced away
    if (count_ == kDepth) {
        // Drops the oldest pose and reuses its slot: from first_ 0 and count_ 16, the write lands
        // at (1 + 15) % 16 = 0.
        first_ = (first_ + 1) % kDepth;
        --count_;
    }
    poses_[(first_ + count_) % kDepth] = {time, position, rotation};
    ++count_;
}

bool PoseInterpolator::Sample(double time, glm::vec3& position, glm::quat& rotation) const {
    if (count_ == 0) return false;
    if (count_ == 1 || time <= At(0).time) {
        position = At(0).position;
        rotation = At(0).rotation;
        return true;
    }
    for (size_t i = 1; i < count_; ++i) {
        const Pose& b = At(i);
        if (time > b.time) continue;
        const Pose& a = At(i - 1);
        // The divisor is above zero because times strictly rise; 1.05 between 1.0 and 1.2 gives t
        // = 0.25.
        const float t = static_cast<float>((time - a.time) / (b.time - a.time));
        position = a.position + (b.position - a.position) * t;
        rotation = glm::slerp(a.rotation, b.rotation, t);
        return true;
    }
    position = At(count_ - 1).position;   // past the newest: hold it rather than guess
    rotation = At(count_ - 1).rotation;
    return true;
}

} // namespace sk::net
