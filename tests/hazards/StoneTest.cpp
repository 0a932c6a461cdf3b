// The thrown stone: its rise when hits do not count, its hits on cars and ambulances, and its
// lifetime.

#include <vector>

#include "engine/physics/Collision.h"
#include "hazards/CarClaxon.h"
#include "hazards/CarController.h"
#include "hazards/HazardsFixture.h"
#include "hazards/Pierre.h"
#include "stage/GestionCamera.h"

namespace skarvel::test {
namespace {

// Shared by the tests below: cars that stay where they are put, stones aimed at them, and contacts
// made by hand. Cars and stones are handed out as Ref, which tests false once the object is
// destroyed; that is how the tests see a hit.
class StoneWorld : public HazardsWorld {
protected:
    void SetUp() override {
        HazardsWorld::SetUp();
        // The base set-up has to run first, since it creates the world this object goes into. With
        // a single template in the list, each reward dropped is a "CrashCrate" and can be counted
        // by name.
        stage = Make<GestionCamera>("Stage");
        stage->SpawnAfterCollisionCar = {sk::TemplateRef{"CrashCrate"}};
    }
    sk::Ref<CarController> ParkedCar(const std::string& tpl, glm::vec3 at) {
        sk::Ref<CarController> car(Spawn(tpl, at)->GetComponent<CarController>());
        car->Acceleration = 0.0f;
        return car;
    }
    sk::Ref<Pierre> Throw(sk::GameObject& target, glm::vec3 from = {0.0f, 1.0f, 0.0f}) {
        sk::Ref<Pierre> stone(Spawn("Stone", from)->GetComponent<Pierre>());
        // Target and game state are set before the caller runs a frame, so the stone has both when
        // it launches.
        stone->cible = &target;
        stone->gestion = state;
        return stone;
    }
    // Only the object that was hit is filled in; the other fields keep their defaults.
    static sk::Collision HitWith(sk::GameObject& other) {
        sk::Collision c;
        c.gameObject = &other;
        return c;
    }
    // Searches all objects whatever their tag, unlike CountNamed, and leaves out those already on
    // their way to being destroyed.
    size_t Count(const std::string& name) {
        size_t n = 0;
        for (sk::GameObject* o : World().AllObjects())
            if (o->name == name && o->Alive() && !o->destroying()) ++n;
        return n;
    }
    GestionCamera* stage = nullptr;
};

struct RiseCase {
    const char* name;
    double after;       // seconds of flight before the contact
    bool carHit;        // the contact is with the target car (else with a plain wall)
    bool destroysCar;
};

class StoneRise : public StoneWorld, public ::testing::WithParamInterface<RiseCase> {};

TEST_P(StoneRise, ContactsCountOnlyAfterOneAndAHalfSeconds) {
    // At 400 units the car is out of reach for the whole flight, so the contact made by hand below
    // is the only one.
    auto car = ParkedCar("CarRed", {0.0f, 0.0f, 400.0f});
    sk::GameObject* wall = World().CreateObject("Wall");
    auto stone = Throw(car->gameObject());
    Seconds(GetParam().after);
    sk::Collision hit = HitWith(GetParam().carHit ? car->gameObject() : *wall);
    stone->OnCollisionEnter(hit);
    // The frame lets the destruction take effect before the references are tested.
    Frames(1);
    EXPECT_EQ(!sk::Ref<CarController>(car), GetParam().destroysCar);
    EXPECT_EQ(!sk::Ref<Pierre>(stone), GetParam().destroysCar);
    // Only the wall case gets here: at 1.6 s the rise is over, and a contact with something other
    // than the target must not end the pursuit.
    if (!GetParam().destroysCar && GetParam().after > 1.5) {
        EXPECT_TRUE(stone->lookCible) << "the stone keeps homing";
    }
}

// 1.0 and 1.6 lie on either side of the 1.5 s limit. The wall case shows that time alone is not
// enough: the contact must also be with the car.
const std::vector<RiseCase> kRise = {
    {"carDuringRise", 1.0, true, false},
    {"carAfterRise", 1.6, true, true},
    {"wallAfterRise", 1.6, false, false},
};
INSTANTIATE_TEST_SUITE_P(Stone, StoneRise, ::testing::ValuesIn(kRise), [](auto& i) { return i.param.name; });

TEST_F(StoneWorld, ALaunchAtACarMarksItsHornAndTheStoneGoesWithTheCar) {
    auto car = ParkedCar("CarRed", {0.0f, 0.0f, 400.0f});
    auto stone = Throw(car->gameObject());
    Frames(2);
    auto* horn = car->GetComponent<CarClaxon>();
    EXPECT_TRUE(horn->cibler);
    EXPECT_EQ(horn->pierre.get(), &stone->gameObject());
    EXPECT_FLOAT_EQ(stone->vit, stone->vitesseCar);
    // The horn pointer is raw and belongs to the car, so it must not be used from here on.
    World().Destroy(&car->gameObject());
    Frames(2);
    EXPECT_FALSE(sk::Ref<Pierre>(stone));
}

TEST_F(StoneWorld, AStoneThrownAtARacerRisesAlongTheWorldForwardNotTowardsTheOrigin) {
    // Thrown from off the z axis: after facing the world point (0, 1, 0) its own forward points
    // along -x, which is not where the launch goes.
    sk::GameObject* racer = World().CreateObject("Racer");
    // The tag is in place before the stone's first frame. A target tagged this way is expected to
    // get vitessePlayer, where a car gets vitesseCar.
    racer->tag = "Player";
    racer->transform.SetPosition({10.0f, 0.0f, 30.0f});
    // Stone and racer share x = 10, so a launch along the world's forward has no sideways speed,
    // while one towards the origin would show a negative x.
    auto stone = Throw(*racer, {10.0f, 1.0f, 0.0f});
    Frames(2);
    ASSERT_TRUE(stone->lancer);
    const glm::vec3 v = stone->rb->velocity;
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    EXPECT_GT(v.z, 0.0f);
    EXPECT_GT(v.y, 0.0f);
    EXPECT_FLOAT_EQ(stone->vit, stone->vitessePlayer);
}

// The one test here where the stone has to reach its car by flying: no contact is made by hand,
// and the 6 s limit leaves room for the rise and the approach.
TEST_F(StoneWorld, TheStoneHomesInOnItsCar) {
    auto car = ParkedCar("CarRed", {0.0f, 0.0f, 25.0f});
    auto stone = Throw(car->gameObject());
    sk::Ref<CarController> target(car);
    game->RunUntil([&] { return !target; }, 6.0);
    EXPECT_FALSE(target) << "the stone reached the car";
    EXPECT_FALSE(sk::Ref<Pierre>(stone));
}

TEST_F(StoneWorld, AStoneWhoseTargetIsGoneStopsSpendingItsLifetime) {
    auto car = ParkedCar("CarRed", {0.0f, 0.0f, 400.0f});
    auto stone = Throw(car->gameObject());
    // After 1 s of flight about 2 s are left. A budget still running would end the stone during
    // the 3 s that follow, so its survival shows that the count has stopped.
    stone->timerAvantDestruct = 3.0f;
    Seconds(1.0);
    stone->cible = nullptr;
    const float left = stone->timerAvantDestruct;
    Seconds(3.0);
    ASSERT_TRUE(sk::Ref<Pierre>(stone));
    EXPECT_FLOAT_EQ(stone->timerAvantDestruct, left);
}

TEST_F(StoneWorld, TheLifetimeBudgetEndsTheStone) {
    auto car = ParkedCar("CarRed", {0.0f, 0.0f, 400.0f});
    auto stone = Throw(car->gameObject());
    // The stone ends when less than 1 s is left, not at zero: after 0.9 s there is 1.1 left and it
    // lives, after 1.3 s there is 0.7 and it is gone.
    stone->timerAvantDestruct = 2.0f;
    Seconds(0.9);
    EXPECT_TRUE(sk::Ref<Pierre>(stone));
    Seconds(0.4);
    EXPECT_FALSE(sk::Ref<Pierre>(stone)) << "gone once less than a second is left";
}

struct AmbulanceCase {
    const char* name;
    const char* car;
    bool dropBlocked;      // a car crash dropped a reward less than 15 s ago
    int jobs;
    size_t crates;         // rewards on the course afterwards
};

class StoneOnCar : public StoneWorld, public ::testing::WithParamInterface<AmbulanceCase> {};

TEST_P(StoneOnCar, AnAmbulanceCountsItsJobAndDropsARewardWhenNoDropIsBlocking) {
    const AmbulanceCase& c = GetParam();
    // This call drops a crate of its own, which is part of the count at the end.
    if (c.dropBlocked) stage->BalanceObjectCarCollision({0.0f, 0.0f, -50.0f}, 15.0f);
    auto car = ParkedCar(c.car, {0.0f, 0.0f, 400.0f});
    auto stone = Throw(car->gameObject());
    Frames(1);
    // Set by hand so that the contact counts after one frame instead of after the 1.5 s rise.
    stone->canTouch = true;
    sk::Collision hit = HitWith(car->gameObject());
    stone->OnCollisionEnter(hit);
    Frames(1);
    EXPECT_FALSE(sk::Ref<CarController>(car));
    EXPECT_EQ(Jobs().Jb_ambulance, c.jobs);
    EXPECT_EQ(Count("CrashCrate"), c.crates);
    EXPECT_EQ(Count("CarCrashEffect"), 1u);
    // Checked only where no drop was blocked beforehand; in the blocked case the condition passes
    // whatever the stage reports.
    EXPECT_FALSE(stage->objectBalanced() && !c.dropBlocked) << "an ambulance drop blocks nothing";
}

// Both ambulance rows end with one crate, but from different sources: the ambulance's own when the
// way is free, the stage's earlier one when it is blocked, with none added. The job counts either
// way, and a plain car gives neither job nor crate.
const std::vector<AmbulanceCase> kAmbulance = {
    {"ambulanceFree", "AmbulanceCar", false, 1, 1},
    {"ambulanceBlocked", "AmbulanceCar", true, 1, 1},
    {"plainCar", "CarRed", false, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Stone, StoneOnCar, ::testing::ValuesIn(kAmbulance), [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace skarvel::test
