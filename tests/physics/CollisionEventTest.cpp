// Collision enter: once per contact, on both objects, for bodies and for the character capsule.

#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class Collisions : public PhysicsTest {};

int Count(const EventLog* log, const std::string& entry) {
    return static_cast<int>(std::count(log->log.begin(), log->log.end(), entry));
}

TEST_F(Collisions, BodyHittingABoxEntersOnceOnBothObjects) {
    auto* box = Box("Crate", {0, 0, 0}, {4, 1, 4});
    auto* boxLog = Log(&box->gameObject());
    auto* ball = Ball("Ball", {0, 3, 0});
    auto* ballLog = Log(&ball->gameObject());
    Steps(150);   // falls, lands, rests for a couple of seconds
    EXPECT_EQ(boxLog->collisions, 1);
    EXPECT_EQ(ballLog->collisions, 1);
    EXPECT_EQ(ballLog->last.gameObject, &box->gameObject());
    EXPECT_EQ(boxLog->last.gameObject, &ball->gameObject());
    EXPECT_EQ(ballLog->last.rigidbody, nullptr);
    EXPECT_EQ(boxLog->last.rigidbody, ball);
    // Seen from the ball, the box came up at it; the normal points from the box to the ball.
    EXPECT_GT(ballLog->last.relativeVelocity.y, 3.0f);
    EXPECT_GT(ballLog->last.normal.y, 0.9f);
    EXPECT_LT(boxLog->last.normal.y, -0.9f);
    ASSERT_FALSE(ballLog->last.contacts.empty());
    EXPECT_EQ(ballLog->last.contacts.front().thisCollider, ball->GetComponent<sk::SphereCollider>());
    EXPECT_EQ(ballLog->last.contacts.front().otherCollider, box);
    EXPECT_NEAR(ballLog->last.point.y, 0.5f, 0.1f);   // on the box's top
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);   // resting on the box
}

TEST_F(Collisions, BodyThatBouncesAwayAndComesBackEntersAgain) {
    auto* box = Box("Crate", {0, 0, 0}, {4, 1, 4});
    auto* boxLog = Log(&box->gameObject());
    auto* ball = Ball("Ball", {0, 3, 0});
    Steps(100);
    ASSERT_EQ(boxLog->collisions, 1);
    ball->velocity = {0, 6, 0};   // thrown up, falls back
    Steps(100);
    EXPECT_EQ(boxLog->collisions, 2);
}

TEST_F(Collisions, CapsuleRunningIntoAWallEntersOncePerContact) {
    Floor();
    auto* wall = Box("Wall", {0, 2, 5.5f}, {10, 4, 1});
    auto* wallLog = Log(&wall->gameObject());
    auto* cc = Capsule("Player", {0, 0, 0});
    auto* playerLog = Log(&cc->gameObject());
    Drive(cc, {0, -0.1f, 0.1f}, 80);   // reaches the wall after ~45 frames, keeps pushing
    EXPECT_EQ(Count(playerLog, "hit Wall"), 1);
    EXPECT_EQ(Count(playerLog, "hit Floor"), 1);
    EXPECT_EQ(wallLog->collisions, 1);
    EXPECT_EQ(wallLog->last.gameObject, &cc->gameObject());
    EXPECT_EQ(wallLog->last.collider, cc);

    Drive(cc, {0, -0.1f, -0.1f}, 10);   // back off
    Drive(cc, {0, -0.1f, 0.1f}, 20);    // and run in again
    EXPECT_EQ(Count(playerLog, "hit Wall"), 2);
    EXPECT_EQ(Count(playerLog, "hit Floor"), 1);   // never left the floor
}

TEST_F(Collisions, CapsuleContactLastsAcrossFramesWithoutAFixedStep) {
    // At 60 frames per second some frames have no fixed step: the moves of those frames count
    // towards the next one, and the contact does not restart.
    Floor();
    auto* cc = Capsule("Player", {0, 0, 0});
    auto* playerLog = Log(&cc->gameObject());
    for (int i = 0; i < 120; ++i) {
        cc->Move({0, -0.05f, 0.02f});
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(Count(playerLog, "hit Floor"), 1);
}

TEST_F(Collisions, ParentCarryingTheBodyHearsItsChildColliderHit) {
    auto* box = Box("Crate", {0, 0, 0}, {4, 1, 4});
    sk::GameObject* car = Object("Car", {0, 3, 0});
    car->AddComponent<sk::Rigidbody>();
    sk::GameObject* chassis = Object("Chassis", {0, 0, 0}, &car->transform);
    chassis->AddComponent<sk::BoxCollider>();
    auto* carLog = Log(car);
    auto* chassisLog = Log(chassis);
    auto* boxLog = Log(&box->gameObject());
    Steps(100);
    EXPECT_EQ(carLog->collisions, 1);
    EXPECT_EQ(chassisLog->collisions, 1);
    ASSERT_EQ(boxLog->collisions, 1);
    EXPECT_EQ(boxLog->last.gameObject, chassis);
    EXPECT_EQ(boxLog->last.rigidbody, car->GetComponent<sk::Rigidbody>());
    EXPECT_EQ(Count(carLog, "hit Crate"), 1);
}

TEST_F(Collisions, BodyBouncesOffACapsuleWithoutPushingIt) {
    Floor();
    auto* cc = Capsule("Player", {0, 0, 0});
    auto* playerLog = Log(&cc->gameObject());
    cc->Move({0, -0.01f, 0});
    auto* ball = Ball("Ball", {0, 4, 0}, 0.3f);
    Steps(60);
    EXPECT_EQ(Count(playerLog, "hit Ball"), 1);
    EXPECT_NEAR(cc->WorldCenter().x, 0.0f, 1e-4f);
    EXPECT_NEAR(cc->WorldCenter().z, 0.0f, 1e-4f);
    EXPECT_GT(ball->transform().position().y, 0.0f);   // did not fall through the capsule and floor
}

}  // namespace
}  // namespace physics_test
