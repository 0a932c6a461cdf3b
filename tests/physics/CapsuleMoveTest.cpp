// The character capsule's Move: collide and slide, skin width, step offset, slope limit,
// grounding from the last move, run-time height.

#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Feet on the surface at height `top`, at most the skin width above it.
void ExpectStandingOn(const sk::CharacterController* cc, float top) {
    const float feet = cc->WorldCenter().y - cc->WorldHeight() * 0.5f;
    EXPECT_GE(feet, top - 0.005f);
    EXPECT_LE(feet, top + cc->skinWidth + 0.005f);
}

class CapsuleMove : public PhysicsTest {
protected:
    void SetUp() override {
        Floor();
        cc = Capsule("Player", {0, 0, 0});
        Steps(1);
    }
    sk::CharacterController* cc = nullptr;
};

TEST_F(CapsuleMove, RunsAlongTheFloorAndStopsAtAWall) {
    Box("Wall", {0, 2, 5.5f}, {10, 4, 1});   // its face at z = 5
    Drive(cc, {0, -0.1f, 0.1f}, 80);
    const glm::vec3 c = cc->WorldCenter();
    EXPECT_NEAR(c.z, 5.0f - 0.5f - cc->skinWidth, 0.03f);
    EXPECT_LE(c.z, 4.5f);
    ExpectStandingOn(cc, 0.0f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(sk::Any(cc->collisionFlags() & sk::CollisionFlags::Sides));
}

TEST_F(CapsuleMove, SlidesAlongAWallItRunsInto) {
    Box("Wall", {0, 2, 5.5f}, {40, 4, 1});
    Drive(cc, {0, -0.1f, 0.1f}, 60);
    const float x0 = cc->WorldCenter().x;
    Drive(cc, {0.1f, -0.1f, 0.1f}, 30);   // diagonal into the wall
    EXPECT_NEAR(cc->WorldCenter().x - x0, 3.0f, 0.15f);
    EXPECT_LE(cc->WorldCenter().z, 4.5f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CapsuleMove, RunsAcrossTheSeamsOfATiledFloor) {
    // Levels are laid from boxes side by side: their shared edges must not catch the capsule.
    for (int i = 0; i < 10; ++i) Box("Tile", {0, 0.5f - 1.0f + 0.0001f * (i % 2), 1.0f + i * 2.0f}, {4, 1, 2});
    Drive(cc, {0, -0.1f, 0.1f}, 150);
    EXPECT_NEAR(cc->WorldCenter().z, 15.0f, 0.01f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CapsuleMove, FastMoveDoesNotPassThroughAThinWall) {
    Box("Thin", {0, 1, 3}, {10, 2, 0.05f});
    cc->Move({0, -0.01f, 20.0f});
    EXPECT_LT(cc->WorldCenter().z, 3.0f - 0.5f);
}

struct LedgeCase {
    const char* name;
    float ledge;
    bool climbs;
};

class CapsuleLedge : public CapsuleMove, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(CapsuleLedge, StepsUpOnlyLedgesWithinStepOffset) {
    cc->stepOffset = 0.3f;
    Box("Ledge", {0, GetParam().ledge * 0.5f, 6}, {10, GetParam().ledge, 6});   // from z = 3 to 9
    Drive(cc, {0, -0.1f, 0.1f}, 60);
    if (GetParam().climbs) {
        EXPECT_GT(cc->WorldCenter().z, 4.0f);
        ExpectStandingOn(cc, GetParam().ledge);
        EXPECT_TRUE(cc->isGrounded());
    } else {
        EXPECT_LT(cc->WorldCenter().z, 3.0f - 0.4f);
        ExpectStandingOn(cc, 0.0f);
    }
}

const LedgeCase kLedges[] = {{"kerb", 0.1f, true}, {"step", 0.25f, true}, {"wall", 0.6f, false}};
INSTANTIATE_TEST_SUITE_P(Capsule, CapsuleLedge, ::testing::ValuesIn(kLedges), [](auto& i) { return i.param.name; });

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

class CapsuleSlope : public PhysicsTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(CapsuleSlope, ClimbsSlopesUpToTheLimit) {
    Floor();
    // A long ramp rising along +z, starting at z = 2.
    const float a = glm::radians(GetParam().degrees);
    const float len = 20.0f;
    sk::BoxCollider* ramp = Box("Ramp", {0, std::sin(a) * len * 0.5f - 0.5f * std::cos(a), 2 + std::cos(a) * len * 0.5f + 0.5f * std::sin(a)},
                                {10, 1, len});
    ramp->transform().SetEulerAngles({-GetParam().degrees, 0, 0});
    auto* cc = Capsule("Player", {0, 0, 0});
    cc->stepOffset = 0.05f;
    cc->slopeLimit = 45.0f;
    Steps(1);
    Drive(cc, {0, -0.2f, 0.1f}, 80);
    if (GetParam().climbs)
        EXPECT_GT(Feet(cc), 1.0f);
    else
        EXPECT_LT(Feet(cc), 0.3f);
}

const SlopeCase kSlopes[] = {{"gentle", 20.0f, true}, {"steep", 60.0f, false}};
INSTANTIATE_TEST_SUITE_P(Capsule, CapsuleSlope, ::testing::ValuesIn(kSlopes), [](auto& i) { return i.param.name; });

TEST_F(CapsuleMove, FallsOffAnEdgeAndLandsGroundedAgain) {
    // A platform ending at z = 3, a lower floor 3 units down beyond it.
    Box("Platform", {0, 2.5f, 0}, {10, 1, 6});
    Floor(0.0f, {40, 1, 40}, {0, 0, 10});
    auto* runner = Capsule("Runner", {0, 3.1f, 0});
    Steps(1);
    float fall = 0.0f;
    bool leftGround = false, landed = false;
    for (int i = 0; i < 150 && !landed; ++i) {
        fall = runner->isGrounded() ? -0.5f : fall - 9.81f * kStep;
        runner->Move(glm::vec3(0, fall * kStep, 0.1f));
        leftGround |= !runner->isGrounded() && runner->WorldCenter().z > 3.0f;
        landed = leftGround && runner->isGrounded();
        Steps(1);
    }
    EXPECT_TRUE(leftGround);
    EXPECT_TRUE(landed);
    ExpectStandingOn(runner, 0.0f);
}

TEST_F(CapsuleMove, GroundedComesFromTheLastMoveOnly) {
    cc->Move({0, -0.05f, 0});
    EXPECT_TRUE(cc->isGrounded());
    cc->Move({0.1f, 0, 0});   // no push towards the ground
    EXPECT_FALSE(cc->isGrounded());
    cc->Move({0, -0.001f, 0});   // a tiny push is enough: the skin counts as touching
    EXPECT_TRUE(cc->isGrounded());
    cc->Move({0, 0.5f, 0});
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CapsuleMove, HalvedHeightPassesUnderABarThatStopsTheFullCapsule) {
    // A bar whose underside is 1.3 above the floor, from z = 3 to z = 4.
    Box("Bar", {0, 1.8f, 3.5f}, {10, 1, 1});
    Drive(cc, {0, -0.1f, 0.1f}, 50);
    EXPECT_LT(cc->WorldCenter().z, 2.6f);

    cc->height = 1.0f;
    cc->center = {0, -0.5f, 0};   // feet stay where they were
    Drive(cc, {0, -0.1f, 0.1f}, 50);
    EXPECT_GT(cc->WorldCenter().z, 5.0f);
    ExpectStandingOn(cc, 0.0f);
}

TEST_F(CapsuleMove, SimpleMoveAppliesGravityAndIgnoresY) {
    auto* jumper = Capsule("Jumper", {5, 3, 0});
    Steps(1);
    for (int i = 0; i < 100; ++i) {
        jumper->SimpleMove({0, 50.0f, 1.0f});
        Steps(1);
    }
    EXPECT_TRUE(jumper->isGrounded());
    ExpectStandingOn(jumper, 0.0f);
    EXPECT_NEAR(jumper->WorldCenter().z, 100 * kStep * 1.0f, 0.05f);
}

TEST_F(CapsuleMove, OwnCollidersAndTriggersDoNotBlockIt) {
    // The character's own second volume and a trigger ahead are passed through.
    auto* body = cc->gameObject().AddComponent<sk::CapsuleCollider>();
    body->height = 2.0f;
    Box("Zone", {0, 1, 3}, {10, 2, 1}, true);
    Drive(cc, {0, -0.1f, 0.1f}, 50);
    EXPECT_NEAR(cc->WorldCenter().z, 5.0f, 0.01f);
}

TEST_F(CapsuleMove, DisabledCapsuleDoesNotMove) {
    const glm::vec3 before = cc->transform().position();
    cc->SetEnabled(false);
    cc->Move({1, 0, 0});
    EXPECT_EQ(cc->transform().position(), before);
}

}  // namespace
}  // namespace physics_test
