// Scene queries: rays, overlaps and sweeps, with trigger and layer filters.

#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// The shared row of boxes lies along +z, so a ray from the origin that way meets Zone at z = 1.5,
// Near at 4 and Far at 9. Zone is a trigger, and a query with the default filter passes through
// it.
class Queries : public PhysicsTest {
protected:
    void SetUp() override {
        near_ = Box("Near", {0, 0, 5}, {2, 2, 2});
        far_ = Box("Far", {0, 0, 10}, {2, 2, 2});
        zone_ = Box("Zone", {0, 0, 2}, {2, 2, 1}, true);
        Steps(1);
    }
    sk::BoxCollider *near_ = nullptr, *far_ = nullptr, *zone_ = nullptr;
};

TEST_F(Queries, RaycastFindsTheNearestSolidCollider) {
    sk::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near_);
    // Near is centred at z = 5 and 2 deep, so its front face is at 5 - 1 = 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A reach of 3.5 ends before Near's face at 4. It does cross Zone, so this also fails if
    // triggers are reported by default.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.5f));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}, hit));
}

TEST_F(Queries, TriggersAreSeenOnlyWhenAskedFor) {
    sk::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, sk::kInfiniteDistance, {~0u, sk::QueryTriggers::Collide}));
    EXPECT_EQ(hit.collider, zone_);
    // The full list is ordered by distance: Zone at 1.5, Near at 4, Far at 9.
    auto all = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, sk::kInfiniteDistance, {~0u, sk::QueryTriggers::Collide});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].collider, near_);
    EXPECT_EQ(all[2].collider, far_);
}

TEST_F(Queries, LayerMaskSkipsOtherLayers) {
    // No step follows the change, so the query has to go by the layer the object has now.
    near_->gameObject().layer = 3;
    sk::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, sk::kInfiniteDistance, {~(1u << 3)}));
    EXPECT_EQ(hit.collider, far_);
}

TEST_F(Queries, OverlapSphereAndBoxListWhatTheyTouchInRegistrationOrder) {
    // The gap between the boxes runs from z = 6 to 9. Radius 2 covers 5.5 to 9.5 and touches both,
    // while radius 1 covers 6.5 to 8.5 and touches neither. Both boxes are 1.5 from the centre, so
    // distance cannot settle their order.
    auto found = physics.OverlapSphere({0, 0, 7.5f}, 2.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], near_);
    EXPECT_EQ(found[1], far_);
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 7.5f}, 1.0f).empty());
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 2}, 0.5f).empty());
    EXPECT_EQ(physics.OverlapSphere({0, 0, 2}, 0.5f, {~0u, sk::QueryTriggers::Collide}).size(), 1u);
    // A flat box across the gap touches nothing; turned a quarter round it spans it.
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The second argument holds half extents: unturned the box covers z = 7.3 to 7.7, turned it
    // covers 5.5 to 9.5. Read as full sizes, it would reach only 6.5 to 8.5 and miss both.
    EXPECT_TRUE(physics.OverlapBox({0, 0, 7.5f}, {2.0f, 1, 0.2f}).empty());
    EXPECT_EQ(physics.OverlapBox({0, 0, 7.5f}, {2.0f, 1, 0.2f}, turned).size(), 2u);
}

TEST_F(Queries, CapsuleAndSphereCastsStopAtTheFirstSurface) {
    sk::RaycastHit hit;
    ASSERT_TRUE(physics.CapsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near_);
    // The distance is how far the shape travels, not where it touches: its front starts at z = 0.5
    // and meets the face at 4, giving 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
    ASSERT_TRUE(physics.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
    // At y = 3 the sphere's lowest point is 2.5, well above the boxes' tops at y = 1.
    EXPECT_FALSE(physics.SphereCast({0, 3, 0}, 0.5f, {0, 0, 1}, hit));
}

TEST_F(Queries, MovedTransformsAreSeenAfterSyncOrTheNextStep) {
    near_->transform().SetPosition({0, 0, 20});
    sk::RaycastHit hit;
    // Near now lies behind Far. The sync alone has to carry the move over, as no step runs before
    // the ray.
    physics.SyncTransforms();
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, far_);
    near_->transform().SetPosition({0, 0, 5});
    Steps(1);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near_);
}

TEST_F(Queries, ResizedCollidersAreRebuilt) {
    near_->size = {2, 2, 6};   // now from z = 2 to 8
    near_->transform().localScale = {1, 1, 0.5f};   // halves it again: 3.5 to 6.5
    Steps(1);
    sk::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Only both changes together give 3.5: the size alone would give 2, the scale alone 4.5, and
    // neither 4.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

// RaycastFirst must give exactly what the first accepted entry of RaycastAll gives (the autopilot's
// choices, and so every replay, rest on it): same collider, same point, distance and normal.
struct FirstHitCase {
    const char* name;
    std::vector<std::string> refused;   // objects the acceptance test turns down
    bool triggers;                      // whether the query sees the trigger zone
    float reach;
};

class FirstHit : public Queries, public ::testing::WithParamInterface<FirstHitCase> {};

TEST_P(FirstHit, IsTheFirstAcceptedHitOfTheWholeRay) {
    // A twin sits exactly where Near is: a tie the order of the full list settles. A ball on a body
    // lies past them, so hits on a body's own collider are resolved too.
    Box("Twin", {0, 0, 5}, {2, 2, 2});
    Ball("Ball", {0, 0, 14}, 0.5f, false);
    // The step in SetUp ran before Twin and Ball existed, so they need one of their own.
    Steps(1);
    const FirstHitCase& c = GetParam();
    const sk::QueryFilter filter{~0u, c.triggers ? sk::QueryTriggers::Collide : sk::QueryTriggers::Ignore};
    auto accept = [&](const sk::RaycastHit& h) {
        return std::find(c.refused.begin(), c.refused.end(), h.gameObject()->name) == c.refused.end();
    };
    const sk::RaycastHit* expected = nullptr;
    // The direction has length 2, so both calls must treat an unnormalised direction alike. The
    // list must outlive the loop, because `expected` points into it.
    const auto all = physics.RaycastAll({0, 0, 0}, {0, 0, 2}, c.reach, filter);
    for (const sk::RaycastHit& h : all)
        if (accept(h)) {
            expected = &h;
            break;
        }
    sk::RaycastHit hit;
    const bool found = physics.RaycastFirst({0, 0, 0}, {0, 0, 2}, hit, c.reach, filter, accept);
    ASSERT_EQ(found, expected != nullptr);
    // With no accepted hit there is nothing to compare, and `expected` must not be dereferenced.
    if (!expected) return;
    EXPECT_EQ(hit.collider, expected->collider);
    // These are exact comparisons, so even a rounding difference between the two queries fails.
    EXPECT_EQ(hit.distance, expected->distance);
    EXPECT_EQ(hit.point, expected->point);
    EXPECT_EQ(hit.normal, expected->normal);
}

// Refusing names moves the expected hit down the row: Near or Twin at 4, Far at 9, Ball at 13.5,
// then nothing. Zone needs refusing only where triggers are seen. Each name becomes part of a test
// name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Queries, FirstHit,
                         ::testing::Values(FirstHitCase{"Nearest", {}, false, sk::kInfiniteDistance},
                                           FirstHitCase{"TriggerFirst", {}, true, sk::kInfiniteDistance},
                                           FirstHitCase{"PastTheTrigger", {"Zone"}, true, sk::kInfiniteDistance},
                                           FirstHitCase{"TieGoesToTheOtherTwin", {"Near"}, false, sk::kInfiniteDistance},
                                           FirstHitCase{"PastBothTwins", {"Near", "Twin"}, false, sk::kInfiniteDistance},
                                           FirstHitCase{"TheBodysBall", {"Near", "Twin", "Far"}, false, sk::kInfiniteDistance},
                                           FirstHitCase{"NothingTaken", {"Near", "Twin", "Far", "Ball"}, false, sk::kInfiniteDistance},
                                           FirstHitCase{"OutOfReach", {"Near", "Twin"}, false, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
