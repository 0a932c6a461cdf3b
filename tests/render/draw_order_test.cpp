#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/OpaqueDrawOrder.h"
#include "engine/render/ShadowMap.h"

namespace {

sk::MeshInstance Mesh(sk::MeshKind kind, glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f)) {
    sk::MeshInstance m;
    m.kind = kind;
    m.model = glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
    return m;
}

size_t Place(const std::vector<size_t>& order, size_t index) {
    return static_cast<size_t>(std::find(order.begin(), order.end(), index) - order.begin());
}

// The ground under the course is a box like the floors but drawn after them; so are the shores
// into the fog, the smaller of them first; the rest keep their batches, nearest first in each,
// and the batch with the nearest mesh goes first.
TEST(OpaqueDrawOrder, HugeMeshesGoLastSmallestFirstAndTheRestGoByBatchNearestFirst) {
    const glm::vec3 eye(0.0f, 5.0f, 0.0f);
    std::vector<sk::MeshInstance> opaque = {
        Mesh(sk::MeshKind::Box, {0, -0.5f, 0}, {1000, 1, 1000}),   // 0 ground, right under the eye
        Mesh(sk::MeshKind::Box, {0, 0, 30}, {6, 1, 20}),           // 1 a far floor
        Mesh(sk::MeshKind::Sphere, {2, 1, 2}),                     // 2 a near ball
        Mesh(sk::MeshKind::Box, {0, 0, 8}, {6, 1, 6}),             // 3 a near floor
        Mesh(sk::MeshKind::Box, {60, 0, 0}, {24, 0.4f, 185}),      // 4 a shore
        Mesh(sk::MeshKind::Sphere, {2, 1, 40}),                    // 5 a far ball
        Mesh(sk::MeshKind::Box, {0, 0, 20}, {100, 0.5f, 7}),       // 6 a long track piece, still batched
    };
    sk::OpaqueDrawOrder order;
    order.Sort(opaque, eye);
    const std::vector<size_t>& o = order.order();
    ASSERT_EQ(o.size(), opaque.size());
    EXPECT_EQ(order.lateFrom(), 5u);
    EXPECT_EQ(std::vector<size_t>(o.begin() + 5, o.end()), (std::vector<size_t>{4, 0}));
    EXPECT_EQ(std::vector<size_t>(o.begin(), o.begin() + 5), (std::vector<size_t>{2, 5, 3, 6, 1}));
    EXPECT_LT(Place(o, 3), Place(o, 0));
}

TEST(OpaqueDrawOrder, NothingHugeLeavesTheLateGroupEmpty) {
    std::vector<sk::MeshInstance> opaque = {Mesh(sk::MeshKind::Box, {0, 0, 9}), Mesh(sk::MeshKind::Box, {0, 0, 3})};
    sk::OpaqueDrawOrder order;
    order.Sort(opaque, glm::vec3(0.0f));
    EXPECT_EQ(order.lateFrom(), 2u);
    EXPECT_EQ(order.order(), (std::vector<size_t>{1, 0}));
    order.Sort({}, glm::vec3(0.0f));
    EXPECT_TRUE(order.order().empty());
    EXPECT_EQ(order.lateFrom(), 0u);
}

struct CasterCase {
    const char* what;
    glm::vec3 offset;   // from the focus
    glm::vec3 scale;
    bool casts;
};

class SunCasters : public ::testing::TestWithParam<CasterCase> {};

// A mesh casts into the sun map when it reaches the light's box: also far up the sun's ray from
// the square; not when it stands beside the square or beyond the light's eye.
TEST_P(SunCasters, AMeshCastsWhenItReachesTheLightsBox) {
    sk::FrameView view;
    view.hasCamera = true;
    view.eye = glm::vec3(10.0f, 6.0f, -4.0f);
    view.right = glm::vec3(1, 0, 0);
    view.up = glm::vec3(0, 1, 0);
    const glm::vec3 toSun = glm::normalize(glm::vec3(0.3f, 1.0f, -0.5f));
    const glm::mat4 light = sk::ShadowMap::LightViewProjection(view, toSun, 512);
    const glm::vec3 focus = sk::ShadowMap::Focus(view);
    const CasterCase& c = GetParam();
    // An offset straight up stands for one along the sun's ray.
    const glm::vec3 at = focus + (c.offset.y > 50.0f ? toSun * c.offset.y : c.offset);
    const sk::MeshInstance m = Mesh(sk::MeshKind::Box, at, c.scale);
    EXPECT_EQ(sk::ShadowMap::Casts(light, m.model), c.casts) << c.what;
}

// The light's box is 2 * kHalfWidth (56 m) a side around the focus, seen along the sun.
INSTANTIATE_TEST_SUITE_P(ShadowMap, SunCasters,
                         ::testing::Values(CasterCase{"at the focus", {0, 0, 0}, {1, 1, 1}, true},
                                           CasterCase{"near the square's corner", {22, 0, -22}, {1, 1, 1}, true},
                                           CasterCase{"70 m up the sun's ray", {0, 70, 0}, {2, 2, 2}, true},
                                           CasterCase{"32 m off, beside the square as the sun sees it", {25, 0, 20}, {1, 3, 1}, false},
                                           CasterCase{"beside the square", {-60, 0, 0}, {2, 4, 2}, false},
                                           CasterCase{"as far, but long enough to reach in", {-60, 0, 0}, {80, 1, 2}, true},
                                           CasterCase{"behind the camera", {0, 0, -75}, {3, 3, 3}, false},
                                           CasterCase{"above the light's eye", {0, 120, 0}, {2, 2, 2}, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
