#pragma once
// The order the opaque meshes of a frame are drawn in. A software rasteriser spends the frame on
// pixels, so the ones a nearer mesh will hide should fail the depth test before they are shaded:
// meshes of one batch (primitive, level of detail, picture, surface) go nearest first, the
// batches go in the order of their nearest meshes, and the
// few huge ones (the ground under a course, the shores and lakes reaching into the fog) go after
// everything else, smallest first, since they lie behind nearly all of it.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderFrame.h"

namespace sk {

class OpaqueDrawOrder {
public:
    // A mesh whose size (its unit box's diagonal after the model's scale) reaches this is drawn
    // in the late group.
    static constexpr float kOccluderSize = 150.0f;

    // Orders `opaque` as seen from `eye`: order()[0..lateFrom()) batched small meshes,
    // order()[lateFrom()..) the huge ones.
    void Sort(const std::vector<MeshInstance>& opaque, const glm::vec3& eye);
    const std::vector<size_t>& order() const { return order_; }
    size_t lateFrom() const { return lateFrom_; }

    static float Size(const glm::mat4& model);

private:
    std::vector<size_t> order_;
    std::vector<float> nearness_;   // squared distance from the eye, or the size of a huge one
    std::vector<char> late_;
    std::vector<size_t> runs_;      // where each batch starts
    std::vector<size_t> regrouped_;
    size_t lateFrom_ = 0;
};

}  // namespace sk
