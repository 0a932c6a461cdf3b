// The smaller traffic pieces: the horn, the stage's spawner switch and the wheeled car.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "hazards/CarClaxon.h"
#include "hazards/HazardsFixture.h"
#include "hazards/PlanesSpawnner.h"
#include "hazards/S_CarController.h"
#include "hazards/WheelVolume.h"
#include "player/ColliderPlayer.h"

namespace skarvel::test {
namespace {

struct HornCase {
    const char* name;
    bool player;       // the volume's object is tagged "Player"
    bool mainBody;     // it is the player's main body volume
    size_t honks;
};

class CarHorn : public HazardsWorld, public ::testing::WithParamInterface<HornCase> {};

// The trigger handler is called directly, so no physics contact is needed and exactly one entry is
// tested.
TEST_P(CarHorn, HonksOnceAtThePlayersMainBodyOnly) {
    auto* horn = Spawn("CarRed", {0.0f, 0.0f, 0.0f})->GetComponent<CarClaxon>();
    sk::GameObject* hero = World().CreateObject("Hero");
    if (GetParam().player) hero->tag = "Player";
    auto* body = hero->AddComponent<sk::BoxCollider>();
    auto* reach = hero->AddComponent<sk::BoxCollider>();
    reach->isTrigger = true;
    // ColliderPlayer is present in each case, "notAPlayer" included. There only the tag is
    // missing, so its 0 honks show that matching the main body is not enough without the tag.
    hero->AddComponent<ColliderPlayer>()->colliderPlayer.Reset(body);
    Frames(1);
    horn->OnTriggerEnter(GetParam().mainBody ? static_cast<sk::Collider&>(*body) : *reach);
    // Read before another frame runs, so the count comes from this one call.
    EXPECT_EQ(horn->As->oneShotsPlaying(), GetParam().honks);
}

const std::vector<HornCase> kHorns = {
    {"playerBody", true, true, 1}, {"playerOtherVolume", true, false, 0}, {"notAPlayer", false, true, 0}};
INSTANTIATE_TEST_SUITE_P(Traffic, CarHorn, ::testing::ValuesIn(kHorns), [](auto& i) { return i.param.name; });

struct SwitchCase {
    const char* name;
    bool race;
    bool spawnersOnAfter2s;
};

class SpawnerSwitch : public HazardsWorld, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SpawnerSwitch, CarsAtOnceTheOthersTwoSecondsLaterInSinglePlayer) {
    Frames(1);   // the game state has started
    // Set before the PlanesSpawnner exists, so the component finds the right mode from its first
    // frame on.
    state->Multijoueur = GetParam().race;
    sk::GameObject* cars = World().CreateObject("SpwannerCars");
    // Both spawner objects start switched off, so whatever is active later was switched on by the
    // component.
    cars->SetActive(false);
    sk::GameObject* traps = World().CreateObject("SpwannerTraps");
    traps->SetActive(false);
    auto* planes = Make<PlanesSpawnner>("Planes");
    planes->SpwannerCars = cars;
    planes->Spwanner = {sk::Ref<sk::GameObject>(traps)};
    // One frame is enough for the cars in both modes. The traps must still be off here, even in
    // single player.
    Frames(1);
    EXPECT_TRUE(cars->activeSelf());
    EXPECT_FALSE(traps->activeSelf());
    // 2.1 s leaves a small margin past the two-second delay. In a race the traps are still off by
    // then.
    Seconds(2.1);
    EXPECT_EQ(traps->activeSelf(), GetParam().spawnersOnAfter2s);
}

const std::vector<SwitchCase> kSwitches = {{"singlePlayer", false, true}, {"race", true, false}};
INSTANTIATE_TEST_SUITE_P(Traffic, SpawnerSwitch, ::testing::ValuesIn(kSwitches), [](auto& i) { return i.param.name; });

// A car put together by hand: a rigid body with four child wheels, each a WheelVolume that takes
// part in the drive plus a separate mesh object that only has to show the turning.
class WheeledCar : public HazardsWorld {
protected:
    void SetUp() override {
        HazardsWorld::SetUp();
        sk::GameObject* root = World().CreateObject("Jeep");
        root->tag = "Car";
        auto* rb = root->AddComponent<sk::Rigidbody>();
        // Without gravity the car does not fall, so its movement along z does not depend on ground
        // under it.
        rb->useGravity = false;
        root->AddComponent<sk::BoxCollider>()->size = {1.8f, 1.0f, 3.6f};
        car = root->AddComponent<S_CarController>();
        const char* names[] = {"BL", "BR", "FL", "FR"};
        for (const char* n : names) {
            sk::GameObject* wheel = World().CreateObject(std::string("Wheel") + n, &root->transform);
            auto* volume = wheel->AddComponent<WheelVolume>();
            sk::GameObject* mesh = World().CreateObject(std::string("Mesh") + n, &root->transform);
            const std::string s(n);
            // The comma keeps both assignments under the one if. The field with the underscore
            // takes the wheel volume and the plain one the mesh; volume and mesh of one corner
            // must go together, or the wrong mesh would turn.
            if (s == "BL") car->BL_.Reset(volume), car->BL = mesh;
            if (s == "BR") car->BR_.Reset(volume), car->BR = mesh;
            if (s == "FL") car->FL_.Reset(volume), car->FL = mesh;
            if (s == "FR") car->FR_.Reset(volume), car->FR = mesh;
        }
        car->Torque = 600.0f;
        car->Acceleration = 1.0f;
    }
    S_CarController* car = nullptr;
};

// Checks the chain from end to end: the body has moved, a wheel reports a positive speed and a
// mesh has turned. The mesh angle is only compared with zero, as its size depends on how far the
// wheel has rolled.
TEST_F(WheeledCar, TorqueOnTheWheelsDrivesTheCarForwardAndTurnsTheWheelMeshes) {
    Seconds(2.0);
    EXPECT_GT(car->transform().position().z, 1.0f);
    EXPECT_GT(car->BR_->rpm, 0.0f);
    EXPECT_NE(car->FL->transform.localEulerAngles().x, 0.0f);
}

struct WheeledHitCase {
    const char* name;
    const char* otherName;
    const char* otherTag;
    bool destroyed;
};

class WheeledCarHit : public WheeledCar, public ::testing::WithParamInterface<WheeledHitCase> {};

TEST_P(WheeledCarHit, GoesAtALimitOrAnotherCar) {
    // The reference is taken before the hit. It turns false once the car is destroyed, while the
    // raw pointer in car would be left dangling and could not be tested.
    sk::Ref<S_CarController> self(car);
    sk::GameObject* other = World().CreateObject(GetParam().otherName);
    other->tag = GetParam().otherTag;
    sk::Collision hit;
    hit.gameObject = other;
    car->OnCollisionEnter(hit);
    // Destruction is completed by the frame, so the reference is read after it.
    Frames(1);
    EXPECT_EQ(!self, GetParam().destroyed);
}

// The limit is untagged, so its name alone must do; the truck's name means nothing, so its tag
// must do. The wall has neither and the car survives.
const std::vector<WheeledHitCase> kWheeledHits = {
    {"namedLimit", "limite", "Untagged", true}, {"car", "Truck", "Car", true}, {"wall", "Wall", "Untagged", false}};
INSTANTIATE_TEST_SUITE_P(Traffic, WheeledCarHit, ::testing::ValuesIn(kWheeledHits), [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace skarvel::test
