/*
 * Sorts indices into the caller's mesh list, leaving the list itself alone. One pass measures each
 * mesh and marks the huge ones, a sort brings equal batches together, and a last step moves whole
 * batches by distance. The result holds for the list as it was at the call, so Sort has to run
 * again when meshes or the eye change.
 */
#include "engine/render/OpaqueDrawOrder.h"

#include <algorithm>
#include <cmath>

namespace sk {

// Rotation leaves the column lengths alone, so only scale counts: 100 x 1 x 100 gives about 141
// and stays small, 110 x 1 x 110 gives about 156 and goes late.
float OpaqueDrawOrder::Size(const glm::mat4& m) {
    return std::sqrt(glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) + glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) +
                     glm::dot(glm::vec3(m[2]), glm::vec3(m[2])));
}

void OpaqueDrawOrder::Sort(const std::vector<MeshInstance>& opaque, const glm::vec3& eye) {
    const size_t n = opaque.size();
    order_.resize(n);
    nearness_.resize(n);
    late_.resize(n);
    lateFrom_ = n;
    for (size_t i = 0; i < n; ++i) {
        order_[i] = i;
        const float size = Size(opaque[i].model);
        late_[i] = size >= kOccluderSize;
        if (late_[i]) {
            nearness_[i] = size;
            --lateFrom_;
        } else {
            const glm::vec3 d = glm::vec3(opaque[i].model[3]) - eye;
            nearness_[i] = glm::dot(d, d);
        }
    }
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        if (late_[a] != late_[b]) return late_[a] < late_[b];
        // Huge ones by size alone: there are few, and the biggest lies under the rest.
        if (late_[a] && nearness_[a] != nearness_[b]) return nearness_[a] < nearness_[b];
        const MeshInstance &x = opaque[a], &y = opaque[b];
        if (x.kind != y.kind) return x.kind < y.kind;
        if (x.lod != y.lod) return x.lod < y.lod;
        if (x.picture != y.picture) return x.picture.get() < y.picture.get();
        if (x.surface != y.surface) return x.surface < y.surface;
        // The index breaks ties, so equal meshes keep their list order from frame to frame.
        return nearness_[a] != nearness_[b] ? nearness_[a] < nearness_[b] : a < b;
    });
    // Then whole batches by their nearest mesh, so one whose meshes all stand far back waits
    // for those in front of it.
    auto sameBatch = [&](size_t a, size_t b) {
        const MeshInstance &x = opaque[a], &y = opaque[b];
        return x.kind == y.kind && x.lod == y.lod && x.picture == y.picture && x.surface == y.surface;
    };
    runs_.clear();
    for (size_t i = 0; i < lateFrom_; ++i)
        if (i == 0 || !sameBatch(order_[i - 1], order_[i])) runs_.push_back(i);
    // Each run is already nearest first, so its first entry stands for the batch: squared
    // distances {9, 400} go after a batch starting at 4.
    std::stable_sort(runs_.begin(), runs_.end(),
                     [&](size_t a, size_t b) { return nearness_[order_[a]] < nearness_[order_[b]]; });
    regrouped_.clear();
    for (size_t start : runs_) {
        size_t end = start + 1;
        while (end < lateFrom_ && sameBatch(order_[start], order_[end])) ++end;
        regrouped_.insert(regrouped_.end(), order_.begin() + static_cast<std::ptrdiff_t>(start),
                          order_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // regrouped_ holds exactly lateFrom_ entries, so the huge meshes at the tail stay in place.
    std::copy(regrouped_.begin(), regrouped_.end(), order_.begin());
}

}  // namespace sk
