// Trigger enter / stay / exit: who hears them, when, and when nothing is sent.

#include <algorithm>
#include <utility>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Lets bodies, character capsules and plain colliders overlap trigger volumes and compares the
// enter, stay and exit calls that each side's EventLog recorded. A contact sends enter on its
// first step and stay on each later one; exit comes when the two part or a layer rule separates
// them, but not when one side is destroyed or switched off. Every frame runs one fixed step, so
// the counts can be worked out from distance and speed. The later tests change the rules between
// layers, also while objects overlap.
class Triggers : public PhysicsTest {};

TEST_F(Triggers, CapsuleCrossingAVolumeEntersStaysAndExitsOnBothSides) {
    Floor();
    auto* zone = Box("Zone", {0, 1, 5}, {4, 2, 1}, true);
    auto* zoneLog = Log(&zone->gameObject());
    auto* cc = Capsule("Player", {0, 0, 0});
    auto* playerLog = Log(&cc->gameObject());
    // The small downward part of each move keeps the capsule pressed against the floor while it
    // walks.
    Drive(cc, {0, -0.05f, 0.1f}, 100);   // from z = 0 to z = 10

    // The overlap is 2 units long at 0.1 per step, about 20 steps; the first sends enter, which
    // leaves 19 stays. The tolerance of 2 covers rounding at both edges.
    for (EventLog* log : {zoneLog, playerLog}) {
        EXPECT_EQ(log->enter, 1);
        EXPECT_EQ(log->exit, 1);
        // Overlapping while the centre is within 1 unit (radius + half depth) of z = 5.
        EXPECT_NEAR(log->stay, 19, 2);
    }
    EXPECT_EQ(zoneLog->log.front(), "enter Player");
    // Counted rather than read from the front, because the player's log can also hold its hit on
    // the floor.
    EXPECT_EQ(std::count(playerLog->log.begin(), playerLog->log.end(), "enter Zone"), 1);
    EXPECT_EQ(playerLog->log.back(), "exit Zone");
}

TEST_F(Triggers, BodyFallingThroughAVolume) {
    auto* zone = Box("Zone", {0, 5, 0}, {4, 1, 4}, true);
    auto* zoneLog = Log(&zone->gameObject());
    auto* ball = Ball("Ball", {0, 10, 0});
    auto* ballLog = Log(&ball->gameObject());
    Steps(100);   // 2 s: falls about 20 units
    EXPECT_EQ(zoneLog->enter, 1);
    EXPECT_EQ(zoneLog->exit, 1);
    // The ball is moving at roughly 9 units per second here, about 0.18 per step, so it spends
    // several steps in the 2 units where it overlaps the volume.
    EXPECT_GE(zoneLog->stay, 1);
    EXPECT_EQ(ballLog->enter, 1);
    EXPECT_EQ(ballLog->exit, 1);
    // A trigger never counts as a collision, for the volume or for the body.
    EXPECT_EQ(zoneLog->collisions + ballLog->collisions, 0);
}

TEST_F(Triggers, StaySentEveryStepWhileOverlapping) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneLog = Log(&zone->gameObject());
    Ball("Ball", {0, 0, 0}, 0.5f, false);
    Steps(10);
    EXPECT_EQ(zoneLog->enter, 1);
    // Ten steps make one enter and nine stays: the step that sends enter does not send stay as
    // well. The ball hangs still, so stay does not depend on movement.
    EXPECT_EQ(zoneLog->stay, 9);
    EXPECT_EQ(zoneLog->exit, 0);
}

enum class Leave { Destroy, Deactivate, DisableCollider };
struct LeaveCase {
    const char* name;
    Leave how;
};

class TriggerLeave : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// Runs once for each way of leaving. The ball is still inside when it goes, so an exit here would
// report a parting that never happened.
TEST_P(TriggerLeave, ObjectThatStopsExistingInsideSendsNoExit) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneLog = Log(&zone->gameObject());
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f, false);
    Steps(3);
    ASSERT_EQ(zoneLog->enter, 1);
    switch (GetParam().how) {
        case Leave::Destroy: world.Destroy(&ball->gameObject()); break;
        case Leave::Deactivate: ball->gameObject().SetActive(false); break;
        case Leave::DisableCollider: ball->GetComponent<sk::SphereCollider>()->SetEnabled(false); break;
    }
    // Taken after the ball was removed or switched off, so that only stays sent from then on are
    // compared.
    const int stays = zoneLog->stay;
    Steps(10);
    EXPECT_EQ(zoneLog->exit, 0);
    EXPECT_LE(zoneLog->stay, stays + 1);   // a destroy takes effect at the end of the frame
    // Only the zone's own collider is left, whichever way the ball went.
    EXPECT_EQ(physics.colliderCount(), 1u);
}

const LeaveCase kLeaves[] = {{"destroyed", Leave::Destroy}, {"deactivated", Leave::Deactivate},
                             {"colliderDisabled", Leave::DisableCollider}};
INSTANTIATE_TEST_SUITE_P(Triggers, TriggerLeave, ::testing::ValuesIn(kLeaves), [](auto& i) { return i.param.name; });

TEST_F(Triggers, ReactivatedObjectEntersAgain) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneLog = Log(&zone->gameObject());
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f, false);
    Steps(3);
    ball->gameObject().SetActive(false);
    Steps(3);
    ball->gameObject().SetActive(true);
    Steps(3);
    // Switching off drops the contact without an exit, so coming back counts as a new contact and
    // sends a second enter.
    EXPECT_EQ(zoneLog->enter, 2);
    EXPECT_EQ(zoneLog->exit, 0);
}

// Neither object has a Rigidbody or a character controller, and a pair like that gets no events
// even when one is moved into the other.
TEST_F(Triggers, TwoStaticCollidersProduceNothing) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneLog = Log(&zone->gameObject());
    auto* wall = Box("Wall", {5, 0, 0}, {1, 1, 1});
    auto* wallLog = Log(&wall->gameObject());
    Steps(2);
    wall->transform().SetPosition({0, 0, 0});   // moved into the volume by its transform
    Steps(5);
    EXPECT_TRUE(zoneLog->log.empty());
    EXPECT_TRUE(wallLog->log.empty());
}

TEST_F(Triggers, MovingAVolumeByItsTransformMovesIt) {
    auto* zone = Box("Zone", {10, 0, 0}, {2, 2, 2}, true);
    auto* zoneLog = Log(&zone->gameObject());
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f, false);
    Steps(60);   // long enough for the body to fall asleep
    EXPECT_EQ(zoneLog->enter, 0);
    zone->transform().SetPosition({0, 0, 0});
    // One step must be enough, even though the ball has not moved and the volume was moved only
    // through its transform.
    Steps(1);
    EXPECT_EQ(zoneLog->enter, 1);
    zone->transform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneLog->exit, 1);
    // Being overlapped by a trigger does not push the body.
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(Triggers, ParentCarryingTheBodyHearsItsChildCollider) {
    auto* zone = Box("Zone", {0, 0, 5}, {4, 4, 1}, true);
    auto* zoneLog = Log(&zone->gameObject());
    sk::GameObject* car = Object("Car", {0, 0, 0});
    auto* rb = car->AddComponent<sk::Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {0, 0, 5};
    sk::GameObject* bumper = Object("Bumper", {0, 0, 1}, &car->transform);
    bumper->AddComponent<sk::BoxCollider>();
    auto* carLog = Log(car);
    auto* bumperLog = Log(bumper);
    // The bumper's front starts at z = 1.5 and meets the volume's near face at 4.5 after 3 units,
    // 0.6 s or about 30 steps at speed 5. Forty steps leave it inside, with enter sent once.
    Steps(40);   // the bumper's front reaches z = 5.5
    // The event goes to the object with the collider and also to the parent that carries the
    // Rigidbody. The volume hears only one enter and is handed the child's collider.
    EXPECT_EQ(carLog->enter, 1);
    EXPECT_EQ(bumperLog->enter, 1);
    ASSERT_EQ(zoneLog->enter, 1);
    EXPECT_EQ(zoneLog->log.front(), "enter Bumper");
}

TEST_F(Triggers, DisabledComponentsStillHearEvents) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneLog = Log(&zone->gameObject());
    zoneLog->SetEnabled(false);
    Ball("Ball", {0, 0, 0}, 0.5f, false);
    Steps(2);
    EXPECT_EQ(zoneLog->enter, 1);
    EXPECT_EQ(zoneLog->stay, 1);
}

// Only some of a trigger's handlers overridden; the stay handler keeps the default.
class EnterOnly : public sk::Component {
public:
    int enter = 0;
    void OnTriggerEnter(sk::Collider&) override { ++enter; }
};

// The components that keep a default handler are passed by from then on; every one that has it
// still hears each event, however the object's components change while overlapping.
TEST_F(Triggers, ComponentsWithoutAHandlerArePassedByAndTheOthersStillHear) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    sk::GameObject& z = zone->gameObject();
    auto* plain = z.AddComponent<sk::Component>();   // no handler at all
    auto* enterOnly = z.AddComponent<EnterOnly>();
    Ball("Ball", {0, 0, 0}, 0.5f, false);
    Steps(3);   // enter, stay, stay
    EXPECT_EQ(enterOnly->enter, 1);
    EXPECT_TRUE(plain->Idle(sk::Component::kIdleTriggerStay));
    EXPECT_TRUE(enterOnly->Idle(sk::Component::kIdleTriggerStay));
    EXPECT_FALSE(enterOnly->Idle(sk::Component::kIdleTriggerEnter));
    // A listener that comes while the pair already overlaps hears the next stay.
    auto* late = Log(&z);
    Steps(2);
    EXPECT_EQ(late->stay, 2);
    EXPECT_FALSE(late->Idle(sk::Component::kIdleTriggerStay));
    // A second object of the same types is not marked by the first one's defaults.
    auto* other = Box("Other", {0, 0, 0}, {4, 4, 4}, true);
    auto* otherEnter = other->gameObject().AddComponent<EnterOnly>();
    Steps(1);
    EXPECT_EQ(otherEnter->enter, 1);
    EXPECT_EQ(late->stay, 3);
}

TEST_F(Triggers, CharacterOwnVolumesIgnoreItsOwnCapsule) {
    Floor();
    auto* cc = Capsule("Player", {0, 0, 0});
    sk::GameObject* reach = Object("Reach", {0, 0, 0}, &cc->transform());
    auto* sphere = reach->AddComponent<sk::SphereCollider>();
    sphere->radius = 2.0f;
    sphere->isTrigger = true;
    auto* reachLog = Log(reach);
    auto* playerLog = Log(&cc->gameObject());
    auto* fruit = Box("Fruit", {0, 1, 3.5f}, {0.5f, 0.5f, 0.5f}, true);
    auto* fruitLog = Log(&fruit->gameObject());
    // The walk covers 30 x 0.05 = 1.5 units. The reach then extends to z = 3.5, past the fruit's
    // near face at 3.25, while the capsule's front is only at 2.
    Drive(cc, {0, -0.05f, 0.05f}, 30);   // the reach gets to the fruit, the capsule does not
    EXPECT_EQ(std::count(reachLog->log.begin(), reachLog->log.end(), "enter Fruit"), 1);
    EXPECT_EQ(fruitLog->enter, 1);
    EXPECT_EQ(fruitLog->log.front(), "enter Reach");
    // A volume carried by the capsule meets static solids too (the floor), never its own capsule.
    EXPECT_EQ(std::count(reachLog->log.begin(), reachLog->log.end(), "enter Floor"), 1);
    EXPECT_EQ(std::count(reachLog->log.begin(), reachLog->log.end(), "enter Player"), 0);
    EXPECT_EQ(std::count(playerLog->log.begin(), playerLog->log.end(), "enter Reach"), 0);
}

TEST_F(Triggers, VolumeHearsTheCapsuleAndTheCharacterBodyVolumeApart) {
    // A character carries the capsule mover and a second, solid capsule-shaped volume; a pickup
    // tells them apart by the collider it is handed.
    Floor();
    auto* cc = Capsule("Player", {0, 0, 0});
    // Both colliders sit on the same object, so the object's name could not tell the two contacts
    // apart; the handler therefore keeps the collider pointers.
    auto* bodyVolume = cc->gameObject().AddComponent<sk::CapsuleCollider>();
    bodyVolume->height = 2.0f;
    auto* coin = Box("Coin", {0, 1, 3}, {0.5f, 0.5f, 0.5f}, true);
    std::vector<sk::Collider*> heard;
    Log(&coin->gameObject())->onEnter = [&](sk::Collider& c) { heard.push_back(&c); };
    Drive(cc, {0, -0.05f, 0.1f}, 30);
    // Exactly two entries, with both colliders found among them, means that each entered once.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NE(std::find(heard.begin(), heard.end(), cc), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), bodyVolume), heard.end());
}

TEST_F(Triggers, ColliderTurnedIntoATriggerAtRunTimeStopsColliding) {
    // A car's first volume becomes a trigger once it starts: it then overlaps instead of hitting.
    auto* box = Box("Crate", {0, 0, 0}, {4, 1, 4});
    auto* boxLog = Log(&box->gameObject());
    auto* ball = Ball("Car", {0, 3, 0});
    // The flag is changed after the collider was added, so the simulation has to go by the current
    // value when the ball arrives.
    ball->GetComponent<sk::SphereCollider>()->isTrigger = true;
    Steps(60);
    EXPECT_EQ(boxLog->collisions, 0);
    EXPECT_EQ(boxLog->enter, 1);
    // Had it landed, the ball would rest at y = 1; in 1.2 s it can fall about 7 units from 3.
    EXPECT_LT(ball->transform().position().y, -1.0f);   // fell through
}

TEST_F(Triggers, HandlerMayDestroyOrSwitchOffWhatItTouches) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneLog = Log(&zone->gameObject());
    auto* a = Ball("CoinA", {0, 0, 0}, 0.5f, false);
    auto* b = Ball("CoinB", {1, 0, 0}, 0.5f, false);
    int coinHeard = 0;   // the coin's log is gone with it by the end of the frame
    Log(&a->gameObject())->onEnter = [&](sk::Collider&) { ++coinHeard; };
    // Changes the world from inside an event: one coin is switched off and destroyed, the other
    // deactivated, while the contacts of the same step are still being reported. Both enters must
    // still arrive.
    zoneLog->onEnter = [&](sk::Collider& c) {
        if (c.name() == "CoinA") {
            c.SetEnabled(false);                         // like a coin taken on contact
            world.Destroy(&c.gameObject());
        } else {
            c.gameObject().SetActive(false);
        }
    };
    Steps(3);
    EXPECT_EQ(zoneLog->enter, 2);
    EXPECT_EQ(coinHeard, 1);   // the other side still hears the contact that switched it off
    // This coin was only deactivated, so its object still exists and may be read; the other must
    // not be touched after the steps.
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(zoneLog->exit, 0);
    // Both coins were gone before the second step, so there was no contact left to continue.
    EXPECT_EQ(zoneLog->stay, 0);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Pickups: a trigger sphere on a body without gravity, on a layer of their own.
class LayerRules : public PhysicsTest {
protected:
    // Built from Ball, because a pair needs a body or a character to send events; without gravity
    // it stays where it is put.
    sk::GameObject* Pickup(const std::string& name, const glm::vec3& pos) {
        sk::Rigidbody* rb = Ball(name, pos, 0.5f, false);
        rb->gameObject().layer = 8;
        rb->GetComponent<sk::SphereCollider>()->isTrigger = true;
        return &rb->gameObject();
    }
};

TEST_F(LayerRules, IgnoredLayersNeverPairWhileOthersStillDo) {
    // The rule covers pairs within layer 8 only. The player is on another layer and must still be
    // noticed by both pickups.
    physics.IgnoreLayerCollision(8, 8);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 0));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(-1, 40));   // out of range: never ignored
    Floor();
    auto* a = Log(Pickup("A", {0, 1, 5}));
    auto* b = Log(Pickup("B", {0, 1, 5.6f}));   // overlapping A
    auto* cc = Capsule("Player", {0, 0, 0});
    Drive(cc, {0, -0.05f, 0.1f}, 100);
    for (EventLog* log : {a, b}) {
        EXPECT_EQ(std::count(log->log.begin(), log->log.end(), "enter Player"), 1);
        EXPECT_EQ(std::count(log->log.begin(), log->log.end(), "exit Player"), 1);
    }
    // Matching the end of the entry covers enter, stay, exit and hit alike, so no kind of event
    // may name the other pickup.
    EXPECT_TRUE(std::none_of(a->log.begin(), a->log.end(), [](const std::string& e) { return e.ends_with(" B"); }));
    EXPECT_TRUE(std::none_of(b->log.begin(), b->log.end(), [](const std::string& e) { return e.ends_with(" A"); }));
}

TEST_F(LayerRules, SolidsOfIgnoredLayersPassThroughEachOther) {
    physics.IgnoreLayerCollision(8, 8);
    Floor()->gameObject().layer = 8;
    sk::Rigidbody* ball = Ball("Ball", {0, 2, 0});
    ball->gameObject().layer = 8;
    auto* log = Log(&ball->gameObject());
    Steps(50);
    // On a working floor the ball would rest at y = 0.5. One second of falling from 2 takes it to
    // about -3, below the floor's underside at -1.
    EXPECT_LT(ball->transform().position().y, -1.0f);
    EXPECT_EQ(log->collisions, 0);
}

TEST_F(LayerRules, ChangingTheRuleEndsAndRestoresPairsAlreadyOverlapping) {
    auto* a = Log(Pickup("A", {0, 0, 0}));
    Pickup("B", {0, 0, 0.6f});
    Steps(3);
    EXPECT_EQ(a->enter, 1);
    // The two spheres are 0.6 apart with radii of 0.5, so they overlap when the rule changes and
    // stay where they are. The pair ends with an exit, unlike one whose object was switched off.
    physics.IgnoreLayerCollision(8, 8);
    Steps(3);
    EXPECT_EQ(a->exit, 1);
    const int stays = a->stay;
    Steps(3);
    EXPECT_EQ(a->stay, stays);
    // Passing false lifts the rule. The spheres still overlap, so the pair starts afresh with a
    // second enter, and stays follow.
    physics.IgnoreLayerCollision(8, 8, false);
    Steps(3);
    EXPECT_EQ(a->enter, 2);
    EXPECT_GT(a->stay, stays);
}

// Sets its object's layer in the fixed update just before the physics step.
class LayerSwitch : public sk::Component {
public:
    int pending = -1;
    void FixedUpdate() override {
        if (pending >= 0) gameObject().layer = std::exchange(pending, -1);
    }
};

struct LayerChangeCase {
    const char* name;
    bool onBody;       // the second pickup is a body's trigger, or a trigger standing alone
    bool inFixedStep;  // its layer changes in the fixed update right before the step, or between frames
};

class LayerChange : public LayerRules, public ::testing::WithParamInterface<LayerChangeCase> {};

// A new layer counts from the very next step, whoever changes it and whenever.
TEST_P(LayerChange, ObjectMovedToAnotherLayerPairsFromTheNextStep) {
    physics.IgnoreLayerCollision(8, 8);
    auto* a = Log(Pickup("A", {0, 0, 0}));
    sk::GameObject* b = GetParam().onBody ? Pickup("B", {0, 0, 0.6f}) : &Box("B", {0, 0, 0.6f}, {1, 1, 1}, true)->gameObject();
    b->layer = 8;
    auto* change = b->AddComponent<LayerSwitch>();
    auto setLayer = [&](int layer) {
        if (GetParam().inFixedStep)
            change->pending = layer;
        else
            b->layer = layer;
    };
    Steps(3);
    EXPECT_EQ(a->enter, 0);
    setLayer(0);
    Steps(1);
    EXPECT_EQ(a->enter, 1);
    setLayer(8);
    Steps(1);
    EXPECT_EQ(a->exit, 1);
    EXPECT_EQ(a->stay, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerChange,
                         ::testing::Values(LayerChangeCase{"BodyBetweenFrames", true, false},
                                           LayerChangeCase{"BodyInFixedUpdate", true, true},
                                           LayerChangeCase{"StandaloneBetweenFrames", false, false},
                                           LayerChangeCase{"StandaloneInFixedUpdate", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test

