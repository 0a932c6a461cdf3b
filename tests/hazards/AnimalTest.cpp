// Animals: their life bar, their deaths and respawn, what cars do to them and how they rest.

#include <vector>

#include "hazards/Animal.h"
#include "hazards/CarCollisionAnimal.h"
#include "hazards/HazardsFixture.h"

namespace skarvel::test {
namespace {

// Puts one lion from its template on a static floor, hurts it in different ways and reads back its
// life, crash flag, markers and the job counter. Most tests call the handlers directly
// (MiseAjourLife, OnTriggerEnter, AnimalDead) and then run frames so that timers and respawns can
// play out; the lake test leaves the contact to the physics. Lion and respawn spot share a place
// away from the origin, so a return to the spot cannot be mistaken for a reset to zero. The
// parameter tables hold one row per situation, and the checks depend on the order of hit, wait and
// read.
class AnimalWorld : public HazardsWorld {
protected:
    void SetUp() override {
        HazardsWorld::SetUp();
        Ground(0.0f);
        spot = World().CreateObject("SpotLion");
        spot->transform.SetPosition({4.0f, 0.0f, 6.0f});
        lion.Reset(Spawn("Lion", {4.0f, 0.0f, 6.0f})->GetComponent<Animal>());
        ASSERT_NE(lion, nullptr);
        // Gives the lion its respawn point. Without one, a death removes the animal instead of
        // bringing it back.
        lion->position = spot;
        Frames(2);
    }
    // A Ref turns false once the animal is destroyed, so a test can ask whether it is gone without
    // touching a dead pointer.
    sk::Ref<Animal> lion;
    sk::GameObject* spot = nullptr;
};

struct HitCase {
    const char* name;
    float degat;
    float gap;           // seconds between the two hits
    float lifeAfter;     // life left after both
    int deaths;          // job points counted
    bool warning;        // the life bar's warning animation runs
};

class AnimalHits : public AnimalWorld, public ::testing::WithParamInterface<HitCase> {};

// The second hit counts only when the cooldown of about two seconds has run out.
TEST_P(AnimalHits, TwoHitsTakeLifeByTheCooldown) {
    const HitCase& c = GetParam();
    lion->degat = c.degat;
    lion->MiseAjourLife();
    EXPECT_FLOAT_EQ(lion->vie, 1.0f - c.degat);
    // Holds for rows with a damage of at most 0.5, which leave at least half the bar after one
    // hit. A row with heavier damage may already warn here.
    EXPECT_FALSE(lion->animLifeBar->enabled()) << "one hit never warns at this damage";
    Seconds(c.gap);
    lion->MiseAjourLife();
    EXPECT_FLOAT_EQ(lion->vie, c.lifeAfter);
    // The bar is clamped at empty while the life value is not: a row ending at -0.2 would expect a
    // fill of 0.
    EXPECT_FLOAT_EQ(lion->lifeBar->fillAmount, c.lifeAfter < 0.0f ? 0.0f : c.lifeAfter);
    EXPECT_EQ(lion->animLifeBar->enabled(), c.warning);
    // No frame runs between the second hit and this read, so the death must be counted inside the
    // call itself.
    EXPECT_EQ(Jobs().Jb_animal, c.deaths);
}

// Row one hits again after 1.0 s, inside the cooldown, so only 1 - 0.5 = 0.5 is taken. Row two
// waits 2.1 s and reaches 0, a death. Row three ends at 1 - 0.4 - 0.4 = 0.2, low enough to warn
// but not to die.
const std::vector<HitCase> kHits = {
    {"withinTwoSecondsOnce", 0.5f, 1.0f, 0.5f, 0, false},
    {"halfTwiceEmptiesTheBar", 0.5f, 2.1f, 0.0f, 1, true},
    {"lowLifeWarns", 0.4f, 2.1f, 0.2f, 0, true},
};
// The row's name becomes part of the test's name, so it must be unique in its table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Animal, AnimalHits, ::testing::ValuesIn(kHits), [](auto& i) { return i.param.name; });

// An emptied bar differs from the other deaths: the crash flag stays false, yet the job is counted
// once and the life comes back full.
TEST_F(AnimalWorld, LifeBarDeathRespawnsWithFullLife) {
    lion->degat = 0.5f;
    lion->MiseAjourLife();
    Seconds(2.1);
    lion->MiseAjourLife();
    EXPECT_FALSE(lion->crash) << "a life-bar death keeps the animal moving";
    Seconds(2.1);
    EXPECT_FLOAT_EQ(lion->vie, 1.0f);
    EXPECT_FLOAT_EQ(lion->lifeBar->fillAmount, 1.0f);
    EXPECT_FALSE(lion->animLifeBar->enabled());
    EXPECT_EQ(Jobs().Jb_animal, 1);
}

// Each of these causes sets the crash flag, unlike an emptied life bar.
enum class Cause { Fall, Water, Car };
struct DeathCase {
    const char* name;
    Cause cause;
};

class AnimalDeaths : public AnimalWorld, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(AnimalDeaths, DiesOnceCountsOneJobAndComesBackAtItsSpotTwoSecondsLater) {
    sk::GameObject* water = World().CreateObject("Water");
    water->tag = "Ocean";
    // Parked far from the lion so that the water plays no part in the fall and car cases.
    water->transform.SetPosition({100.0f, 0.0f, 0.0f});
    auto* waterVolume = water->AddComponent<sk::BoxCollider>();
    waterVolume->isTrigger = true;
    sk::GameObject* car = World().CreateObject("Car");
    auto* wheels = car->AddComponent<CarCollisionAnimal>();
    auto kill = [&] {
        switch (GetParam().cause) {
            // Only moves the lion; the death has to come from the frame that runs after kill().
            case Cause::Fall: lion->transform().SetPosition({4.0f, -260.0f, 6.0f}); break;
            case Cause::Water:
                // The volume must really lie on the lion when the handler runs. It is moved away
                // again afterwards, since the respawn spot is at the same place and the lion would
                // come back into the water.
                water->transform.SetPosition(lion->transform().position());   // the lion is in the lake
                Frames(1);
                lion->OnTriggerEnter(*waterVolume);
                water->transform.SetPosition({100.0f, 0.0f, 0.0f});
                break;
            case Cause::Car: wheels->OnTriggerEnter(*lion->colliderToucher); break;
        }
    };
    kill();
    Frames(1);
    EXPECT_TRUE(lion->crash);
    // Every cause again while dying is ignored.
    lion->AnimalDead();
    // A second death here would show up as a job count of 2 or as a later respawn.
    lion->OnTriggerEnter(*waterVolume);
    wheels->OnTriggerEnter(*lion->colliderToucher);
    Frames(3);
    EXPECT_EQ(Jobs().Jb_animal, 1);
    // Four frames have passed since the death, about 0.07 s, so this reaches 1.87 s, still short
    // of two seconds. The 0.3 s below brings it to 2.17 s, past the respawn.
    Seconds(1.8);
    EXPECT_TRUE(lion->crash) << "still dying before 2 s";
    Seconds(0.3);
    EXPECT_FALSE(lion->crash);
    EXPECT_NEAR(lion->transform().position().x, 4.0f, 0.2f);
    EXPECT_NEAR(lion->transform().position().z, 6.0f, 0.2f);
    // Shows that the fall case was lifted back from -260; x and z alone would not tell.
    EXPECT_GT(lion->transform().position().y, -1.0f);
    EXPECT_FLOAT_EQ(lion->vie, 1.0f);
    // One more second catches a job that is counted late, after the respawn.
    Seconds(1.0);
    EXPECT_EQ(Jobs().Jb_animal, 1);
}

const std::vector<DeathCase> kDeaths = {{"fall", Cause::Fall}, {"water", Cause::Water}, {"car", Cause::Car}};
INSTANTIATE_TEST_SUITE_P(Animal, AnimalDeaths, ::testing::ValuesIn(kDeaths), [](auto& i) { return i.param.name; });

struct WaterCase {
    const char* name;
    float distance;   // from the lion's body to the water's edge
    bool drowns;
};

class AnimalNearWater : public AnimalWorld, public ::testing::WithParamInterface<WaterCase> {};

// No handler is called here: the physics reports the overlap, also for the wide zones, and the
// animal must tell these from its body.
TEST_P(AnimalNearWater, WaterKillsOnlyWhenItReachesTheBody) {
    sk::GameObject* lake = World().CreateObject("Lake");
    lake->tag = "Ocean";
    auto* volume = lake->AddComponent<sk::BoxCollider>();
    volume->isTrigger = true;
    // Half the width, 5, enters the placement below, and 0.6 is the lion's flank. A distance of 6
    // puts the centre 11.6 away and the near edge 6.6 from the lion's middle; a distance of -1
    // puts them at 4.6 and -0.4, so the water covers the body.
    volume->size = {10.0f, 2.0f, 10.0f};
    // The lake's near edge lies `distance` beyond the lion's flank.
    lake->transform.SetPosition(lion->transform().position() + glm::vec3(0.6f + GetParam().distance + 5.0f, 0.5f, 0.0f));
    // Long enough for the contact, and shorter than the two-second respawn that would clear the
    // crash flag again.
    Seconds(0.5);
    EXPECT_EQ(lion->crash, GetParam().drowns);
    EXPECT_EQ(Jobs().Jb_animal, GetParam().drowns ? 1 : 0);
}

const std::vector<WaterCase> kWater = {{"inTheFarZoneOnly", 6.0f, false}, {"atTheBody", -1.0f, true}};
INSTANTIATE_TEST_SUITE_P(Animal, AnimalNearWater, ::testing::ValuesIn(kWater), [](auto& i) { return i.param.name; });

TEST_F(AnimalWorld, DeathWithoutASpotRemovesTheAnimal) {
    // Takes away the spot set by the fixture before the death is started.
    lion->position = static_cast<sk::GameObject*>(nullptr);
    lion->AnimalDead();
    Seconds(2.1);
    EXPECT_FALSE(sk::Ref<Animal>(lion)) << "no respawn point: the animal is gone";
}

struct CarZoneCase {
    const char* name;
    int zone;      // 0 far, 1 middle, 2 near, 3 touch
    bool dies;
};

class CarThroughZones : public AnimalWorld, public ::testing::WithParamInterface<CarZoneCase> {};

TEST_P(CarThroughZones, OnlyTheTouchVolumeIsRunOver) {
    sk::GameObject* car = World().CreateObject("Car");
    auto* wheels = car->AddComponent<CarCollisionAnimal>();
    // The order must match the zone numbers in the table, because the row's number indexes this
    // array.
    sk::Collider* zones[] = {lion->colliderLoin.get(), lion->colliderMillieur.get(), lion->colliderProche.get(),
                             lion->colliderToucher.get()};
    for (auto* z : zones) ASSERT_NE(z, nullptr);
    wheels->OnTriggerEnter(*zones[GetParam().zone]);
    // Read before any frame runs: the contact itself must set the flag.
    EXPECT_EQ(lion->crash, GetParam().dies);
    Frames(1);
    EXPECT_EQ(Jobs().Jb_animal, GetParam().dies ? 1 : 0);
}

const std::vector<CarZoneCase> kZones = {
    {"far", 0, false}, {"middle", 1, false}, {"near", 2, false}, {"touch", 3, true}};
INSTANTIATE_TEST_SUITE_P(Animal, CarThroughZones, ::testing::ValuesIn(kZones), [](auto& i) { return i.param.name; });

TEST_F(AnimalWorld, LeavingTheFarZoneWhileOnlyAwakeKeepsTheYellowMarker) {
    lion->ReveilLion();
    EXPECT_TRUE(lion->GoAlertJaune->activeSelf());
    // Lying down without a preceding attack changes nothing: the marker stays and the "Coucher"
    // trigger is not set.
    lion->CoucheLion();
    EXPECT_TRUE(lion->GoAlertJaune->activeSelf());
    EXPECT_FALSE(lion->anim->IsTriggerSet("Coucher"));
}

TEST_F(AnimalWorld, AttackingFacesTheTargetAndLyingDownClearsTheMarkers) {
    sk::GameObject* hero = World().CreateObject("Hero");
    hero->transform.SetPosition({4.0f, 0.0f, -20.0f});   // behind the lion, which faces +z
    lion->ReveilLion();
    lion->AttaqueLion(&hero->transform);
    EXPECT_FALSE(lion->GoAlertJaune->activeSelf());
    EXPECT_TRUE(lion->GoAlertRouge->activeSelf());
    Frames(2);
    // Below -0.9 means within about 26 degrees of straight back, so the half turn must be nearly
    // done after two frames.
    EXPECT_LT(lion->transform().forward().z, -0.9f);
    // After an attack the same call does take effect, and clears both the attack flag and the
    // markers.
    lion->CoucheLion();
    EXPECT_FALSE(lion->isAttaque);
    EXPECT_FALSE(lion->GoAlertRouge->activeSelf());
    EXPECT_FALSE(lion->GoAlertJaune->activeSelf());
}

TEST_F(AnimalWorld, AnAttackCarriesTheAnimalForwardByRootMotion) {
    sk::GameObject* hero = World().CreateObject("Hero");
    hero->transform.SetPosition({4.0f, 0.0f, 40.0f});
    const float z0 = lion->transform().position().z;
    // The test sets no speed and moves nothing itself, so the distance gained must come from the
    // attack.
    lion->AttaqueLion(&hero->transform);
    Seconds(1.0);
    EXPECT_GT(lion->transform().position().z, z0 + 1.0f);
}

}  // namespace
}  // namespace skarvel::test
