// Rigid bodies: gravity, forces and impulses, freezes, kinematic bodies, teleports, and colliders
// leaving the world with their objects.

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Builds small scenes with the fixture's helpers, advances them by a fixed number of steps and
// compares positions, speeds and raycast hits with values worked out by hand. Fifty steps make one
// second, so a step is 0.02 s. Several tests change a transform, velocity, parent or enabled flag
// between steps and then check that the simulation took it up.
class Bodies : public PhysicsTest {};

TEST_F(Bodies, GravityPullsOnlyBodiesThatUseIt) {
    auto* falling = Ball("Falling", {0, 100, 0});
    auto* floating = Ball("Floating", {5, 100, 0}, 0.5f, false);
    Steps(50);   // 1 s
    // The exact fall is 4.905. Fifty steps that update speed before position give about 5.0, which
    // the tolerance of 0.15 allows for.
    EXPECT_NEAR(falling->transform().position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(falling->velocity.y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 100.0f);
}

struct ForceCase {
    const char* name;
    sk::ForceMode mode;
    float mass;
    float expectedSpeed;   // after one step of a push of 10 along x
};

class BodyForce : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(BodyForce, AddForceModes) {
    auto* rb = Ball("Ball", {0, 0, 0}, 0.5f, false);
    rb->mass = GetParam().mass;
    Steps(1);
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity.x, GetParam().expectedSpeed, 1e-3f);
    Steps(1);   // a force lasts one step only; an impulse's speed is kept
    EXPECT_NEAR(rb->velocity.x, GetParam().expectedSpeed, 1e-3f);
}

// With a mass of 2 and a step of 0.02 s, the push of 10 gives 0.1, 0.2, 5 and 10: the first two
// modes scale with the step, and only Force and Impulse divide by the mass.
const ForceCase kForces[] = {
    {"force", sk::ForceMode::Force, 2.0f, 10.0f / 2.0f * kStep},
    {"acceleration", sk::ForceMode::Acceleration, 2.0f, 10.0f * kStep},
    {"impulse", sk::ForceMode::Impulse, 2.0f, 5.0f},
    {"velocityChange", sk::ForceMode::VelocityChange, 2.0f, 10.0f},
};
INSTANTIATE_TEST_SUITE_P(Bodies, BodyForce, ::testing::ValuesIn(kForces), [](auto& i) { return i.param.name; });

TEST_F(Bodies, FrozenAxesDoNotMove) {
    auto* rb = Ball("Ball", {0, 10, 0});
    rb->constraints = sk::RigidbodyConstraints::FreezePositionY | sk::RigidbodyConstraints::FreezeRotation;
    rb->velocity = {1, 0, 0};
    // This would spin the ball if its rotation were free.
    rb->AddTorque({0, 5, 0}, sk::ForceMode::Impulse);
    Steps(50);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 10.0f);
    EXPECT_NEAR(rb->transform().position().x, 1.0f, 0.02f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means not turned at all.
    EXPECT_NEAR(glm::abs(glm::dot(rb->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesOthers) {
    Floor();
    sk::GameObject* pusher = Object("Pusher", {-3, 1, 0});
    pusher->AddComponent<sk::BoxCollider>()->size = {1, 2, 4};
    auto* kin = pusher->AddComponent<sk::Rigidbody>();
    kin->isKinematic = true;
    auto* ball = Ball("Ball", {0, 0.5f, 0});
    Steps(10);
    // A hundred moves of 0.04 take the pusher from x = -3 to 1 and its front face to 1.5. A ball
    // it had merely passed through would still be near 0.
    for (int i = 0; i < 100; ++i) {
        pusher->transform.Translate({0.04f, 0, 0}, sk::Space::World);
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform.position().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pusher->transform.position().y, 1.0f);   // no gravity on a kinematic body
    EXPECT_GT(ball->transform().position().x, 1.4f);          // pushed ahead of it
}

TEST_F(Bodies, SettingTheTransformTeleportsABody) {
    auto* rb = Ball("Ball", {0, 0, 0}, 0.5f, false);
    rb->velocity = {0, 0, 1};
    Steps(5);
    rb->transform().SetPosition({10, 0, 0});
    Steps(5);
    EXPECT_NEAR(rb->transform().position().x, 10.0f, 1e-4f);
    // Five steps at speed 1 cover 0.1. Had the move along z before the teleport been kept, this
    // would be 0.2.
    EXPECT_NEAR(rb->transform().position().z, 0.1f, 1e-3f);   // from where it was put, speed kept
}

TEST_F(Bodies, VelocitySetOnARestingBodyWakesIt) {
    Floor();
    auto* rb = Ball("Ball", {0, 0.5f, 0});
    Steps(200);
    // Without this check the test could pass on a ball that had never gone to sleep.
    ASSERT_TRUE(rb->IsSleeping());
    rb->velocity = {0, 5, 0};
    Steps(5);
    // In 0.1 s the ball rises 0.5 and gravity takes back about 0.06, so it ends near 0.94.
    EXPECT_GT(rb->transform().position().y, 0.9f);
}

TEST_F(Bodies, RestingBodyFallsWhenItsSupportGoesOrMoves) {
    auto* shelf = Box("Shelf", {0, 0, 0}, {4, 1, 4});
    auto* onShelf = Ball("Ball", {0, 1, 0});
    auto* ledge = Box("Ledge", {10, 0, 0}, {4, 1, 4});
    auto* onLedge = Ball("Ball2", {10, 1, 0});
    Steps(200);
    ASSERT_TRUE(onShelf->IsSleeping());
    ASSERT_TRUE(onLedge->IsSleeping());
    // Support is lost in two ways, by disabling one box and by moving the other; neither call
    // touches the ball, which has to be woken all the same.
    shelf->SetEnabled(false);
    ledge->transform().SetPosition({10, -5, 0});
    // Half a second of free fall is about 1.25, enough to go from y = 1 to below 0, while the
    // lowered ledge's top at -4.5 is still out of reach.
    Steps(25);
    EXPECT_LT(onShelf->transform().position().y, 0.0f);
    EXPECT_LT(onLedge->transform().position().y, 0.0f);
}

TEST_F(Bodies, CentreOfMassIsWhereTheBodyIsPulledFrom) {
    // A body offset from its object: the magnet-style pull aims at position + centre of mass.
    auto* rb = Ball("Coin", {0, 0, 0}, 0.5f, false);
    rb->centerOfMass = {0, 1, 0};
    Steps(1);
    rb->AddTorque({0, 0, 1}, sk::ForceMode::VelocityChange);
    Steps(25);
    // Spinning about its centre of mass swings the object's origin round it.
    const glm::vec3 p = rb->transform().position();
    // The origin keeps its distance of 1 from the centre of mass. At about 1 radian a second it
    // turns half a radian and moves about 0.49, so the check against 0.1 tells turning from
    // standing still.
    EXPECT_NEAR(glm::length(p - glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
    EXPECT_GT(glm::length(p), 0.1f);
}

TEST_F(Bodies, ChildColliderAddedToABodyMovesWithIt) {
    sk::GameObject* car = Object("Car", {0, 10, 0});
    auto* rb = car->AddComponent<sk::Rigidbody>();
    rb->useGravity = false;
    sk::GameObject* roof = Object("Roof", {0, 1, 0}, &car->transform);
    roof->AddComponent<sk::BoxCollider>();
    rb->velocity = {2, 0, 0};
    Steps(50);
    sk::RaycastHit hit;
    // After one second at speed 2 the car is at x = 2. The roof's centre is at y = 11 and its top
    // at 11.5. The hit names the roof as the object but the car's body as the rigidbody.
    ASSERT_TRUE(physics.Raycast({2, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), roof);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.point.y, 11.5f, 0.01f);
}

TEST_F(Bodies, CollidersReparentedUnderABodyJoinIt) {
    sk::GameObject* cart = Object("Cart", {0, 10, 0});
    auto* rb = cart->AddComponent<sk::Rigidbody>();
    rb->useGravity = false;
    cart->AddComponent<sk::BoxCollider>();
    sk::GameObject* load = Object("Load", {5, 10, 0});
    sk::GameObject* crate = Object("Crate", {0, 2, 0}, &load->transform);   // local: at (5, 12, 0)
    crate->AddComponent<sk::BoxCollider>();
    Steps(1);
    EXPECT_EQ(crate->GetComponent<sk::BoxCollider>()->attachedRigidbody(), nullptr);
    // The load keeps its world position at x = 5, which is why the ray below is cast there; the
    // cart's own box is at x = 0 and can't be hit instead.
    load->transform.SetParent(&cart->transform);   // the crate's grandparent is now the cart
    rb->velocity = {0, 0, 3};
    Steps(50);
    EXPECT_EQ(crate->GetComponent<sk::BoxCollider>()->attachedRigidbody(), rb);
    sk::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({5, 20, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), crate);
}

TEST_F(Bodies, InactiveObjectsLeaveTheWorldAndComeBack) {
    auto* box = Box("Crate", {0, 0, 0}, {1, 1, 1});
    Steps(1);
    sk::RaycastHit hit;
    EXPECT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, hit));
    box->gameObject().SetActive(false);
    // No step is run between the change and the ray: leaving and rejoining the world must take
    // effect at once.
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(physics.colliderCount(), 0u);
    box->gameObject().SetActive(true);
    EXPECT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, hit));
    box->SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, hit));
}

TEST_F(Bodies, RemovingABodyLeavesItsCollidersStatic) {
    sk::GameObject* car = Object("Car", {0, 10, 0});
    auto* rb = car->AddComponent<sk::Rigidbody>();
    car->AddComponent<sk::BoxCollider>();
    Steps(10);
    // The body has been falling until now, so a height that stays put afterwards shows that
    // disabling it stopped the fall.
    const float y = car->transform.position().y;
    rb->SetEnabled(false);
    Steps(10);
    EXPECT_FLOAT_EQ(car->transform.position().y, y);
    EXPECT_EQ(car->GetComponent<sk::BoxCollider>()->attachedRigidbody(), nullptr);
    sk::RaycastHit hit;
    EXPECT_TRUE(physics.Raycast({0, 20, 0}, {0, -1, 0}, hit));
}

TEST_F(Bodies, SameInputsGiveTheSameRun) {
    // Each run builds its own world, so nothing carries over from the first to the second.
    auto run = [] {
        sk::World w;
        w.AddSystem<sk::PhysicsWorld>();
        sk::GameObject* floor = w.CreateObject("Floor");
        floor->AddComponent<sk::BoxCollider>()->size = {20, 1, 20};
        std::vector<sk::Rigidbody*> balls;
        for (int i = 0; i < 20; ++i) {
            sk::GameObject* o = w.CreateObject("Ball");
            // Rows of five, each ball 0.9 higher than the last: ball 7 starts at (1.4, 8.3, 0.7).
            // The whole-number division i / 5 picks the row.
            o->transform.SetPosition({(i % 5) * 0.7f, 2.0f + i * 0.9f, (i / 5) * 0.7f});
            o->AddComponent<sk::SphereCollider>();
            balls.push_back(o->AddComponent<sk::Rigidbody>());
        }
        w.RunFrames(200, kStep);
        std::vector<glm::vec3> out;
        for (auto* b : balls) out.push_back(b->transform().position());
        return out;
    };
    // The positions are compared exactly, with no tolerance, so even a rounding difference or a
    // changed order of contacts that shifts one ball fails the test.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace physics_test
