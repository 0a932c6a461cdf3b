// A resting collider keeps its place in the simulation until something along its parent chain
// moves: then it follows at the next step, whoever moved.

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct PoseCase {
    const char* name;
    int moved;   // 0: the collider's object, 1: its parent, 2: its grandparent
    bool rotate; // turn the moved one half a turn about the grandparent's centre instead of sliding it
};

class PoseSync : public PhysicsTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PoseSync, AVolumeFollowsAMoveAnywhereAlongItsParentsAfterRestingForSteps) {
    // A trigger two levels down, resting 6 units from a body that floats in place.
    sk::GameObject* grand = Object("Grand", {0, 0, 0});
    sk::GameObject* parent = Object("Parent", {0, 0, 3}, &grand->transform);
    sk::GameObject* zoneObject = Object("Zone", {0, 0, 3}, &parent->transform);
    auto* zone = zoneObject->AddComponent<sk::BoxCollider>();
    zone->size = {2, 2, 2};
    zone->isTrigger = true;
    auto* ball = Ball("Ball", {0, 0, -6}, 0.5f, false);
    auto* log = Log(&ball->gameObject());
    Steps(10);
    ASSERT_EQ(log->enter, 0);

    sk::GameObject* moved = GetParam().moved == 0 ? zoneObject : GetParam().moved == 1 ? parent : grand;
    if (GetParam().rotate)
        grand->transform.localRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    else
        moved->transform.localPosition.z -= 12.0f;
    Steps(2);
    EXPECT_EQ(log->enter, 1) << "the volume reached the ball";

    // And back: the pose is read again, not kept from before the move.
    if (GetParam().rotate)
        grand->transform.localRotation = glm::quat(1, 0, 0, 0);
    else
        moved->transform.localPosition.z += 12.0f;
    Steps(2);
    EXPECT_EQ(log->exit, 1);
}

INSTANTIATE_TEST_SUITE_P(Physics, PoseSync,
                         ::testing::Values(PoseCase{"self", 0, false}, PoseCase{"parent", 1, false},
                                           PoseCase{"grandparent", 2, false}, PoseCase{"turnedGrandparent", 2, true}),
                         [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace physics_test
