#pragma once
// The streamed poses of one remote object, and the pose between them at a given shared time.
// Receivers show remote objects a little in the past so that there is always a pose on each
// side to blend between.

#include <array>
#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sk::net {

class PoseInterpolator {
public:
    // Adds a pose taken at shared time `time`; an older pose than the newest is ignored.
    void Push(double time, const glm::vec3& position, const glm::quat& rotation);
    // The pose at `time`: blended between the two around it, else the nearest one. False when
    // no pose has arrived yet.
    bool Sample(double time, glm::vec3& position, glm::quat& rotation) const;
    size_t Count() const { return count_; }

private:
    struct Pose { double time = 0; glm::vec3 position{0.0f}; glm::quat rotation{1, 0, 0, 0}; };
    static constexpr size_t kDepth = 16;
    const Pose& At(size_t i) const { return poses_[(first_ + i) % kDepth]; }   // oldest first
    std::array<Pose, kDepth> poses_{};
    size_t first_ = 0, count_ = 0;
};

} // namespace sk::net
