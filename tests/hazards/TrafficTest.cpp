// Traffic: the spawners' picks and paces, the ambulance rule, spawn protection, the crash rule by
// position and the siren following the pause.

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "hazards/Ambulance.h"
#include "hazards/CarController.h"
#include "hazards/HazardsFixture.h"
#include "hazards/SpawnA.h"
#include "hazards/_SpwanA.h"
#include "services/GestionSon.h"
#include "stage/GestionCamera.h"

namespace skarvel::test {
namespace {

// Shared setup for the traffic tests: a stage with one crash template, a sign that starts switched
// off and a minimal sound bank. The tests build their spawners and cars on top of it and read the
// outcome back through stage, sign and divers.
class TrafficWorld : public HazardsWorld {
protected:
    void SetUp() override {
        HazardsWorld::SetUp();
        stage = Make<GestionCamera>("Stage");
        stage->SpawnAfterCollisionCar = {sk::TemplateRef{"CrashCrate"}};
        sign = World().CreateObject("Signalisation");
        // The sign starts off, so a test that later finds it active knows that an ambulance
        // switched it on.
        sign->SetActive(false);
        stage->signalisation = sign;
        // The traffic runs here without a level scene: a bank with only the crash cue and the
        // ambience source stands in for the level's own (the siren on the shipped level is
        // checked in the audio-log tests).
        sk::GameObject* bank = World().CreateObject("SoundBank");
        divers = bank->AddComponent<sk::AudioSource>();
        divers->playOnAwake = false;
        auto* son = bank->AddComponent<GestionSon>();
        son->audioSourceDivers.Reset(divers);
        std::string error;
        son->CarCrash = sk::ClipRef(sk::ClipLibrary::For(World())->Get("sfx_car_crash", error));
        // A fatal failure in SetUp keeps the test body from running, so a missing clip is reported
        // here and not as a missing crash cue later.
        ASSERT_TRUE(son->CarCrash) << error;
    }
    // Points lie 10 units apart in x, starting at -20, all at z -40: three points give x -20, -10
    // and 0, well inside the 60 units where a car may crash.
    std::vector<sk::Ref<sk::GameObject>> Points(int n) {
        std::vector<sk::Ref<sk::GameObject>> out;
        for (int i = 0; i < n; ++i) {
            sk::GameObject* p = World().CreateObject("Point" + std::to_string(i));
            p->transform.SetPosition({-20.0f + 10.0f * static_cast<float>(i), 0.0f, -40.0f});
            out.emplace_back(p);
        }
        return out;
    }
    // The spawner is set up before the test steps a frame. Its own period is 1 s and the ambulance
    // pause 4 s; the waits in the tests below are chosen to fit these two numbers.
    _SpwanA* Spawner(int points, std::vector<std::string> cars) {
        auto* s = Make<_SpwanA>("Spawner");
        s->spwan1a = Points(points);
        for (auto& c : cars) s->Cars1.push_back(sk::TemplateRef{c});
        s->temps = 1.0f;
        s->vitesse = 0.0f;
        s->tempsSpawnAmbulance = 4.0f;
        return s;
    }
    size_t Cars() { return World().FindGameObjectsWithTag("Car").size(); }
    // A car that stands still because its Acceleration is 0; tests that need it to drive set
    // Acceleration afterwards. The returned reference turns false once the car is destroyed, which
    // is how the tests see that it has gone.
    sk::Ref<CarController> ParkedCar(glm::vec3 at, const std::string& tpl = "CarRed") {
        sk::Ref<CarController> car(Spawn(tpl, at)->GetComponent<CarController>());
        car->Acceleration = 0.0f;
        return car;
    }
    GestionCamera* stage = nullptr;
    sk::GameObject* sign = nullptr;
    sk::AudioSource* divers = nullptr;   // the sound bank's source of the crash cue
};

struct PointsCase {
    const char* name;
    int points;
    bool releases;
};

class SpawnPoints : public TrafficWorld, public ::testing::WithParamInterface<PointsCase> {};

// Twelve seconds are many periods of 1 s, so a spawner that can release a car has had ample
// chances. The two-point case is the control: without it a spawner that does nothing would pass.
TEST_P(SpawnPoints, ASinglePointNeverReleasesACar) {
    Spawner(GetParam().points, {"CarRed"});
    Seconds(12.0);
    EXPECT_EQ(Cars() > 0, GetParam().releases);
}

const std::vector<PointsCase> kPoints = {{"onePoint", 1, false}, {"twoPoints", 2, true}};
INSTANTIATE_TEST_SUITE_P(Traffic, SpawnPoints, ::testing::ValuesIn(kPoints), [](auto& i) { return i.param.name; });

struct PauseCase {
    const char* name;
    const char* car;
    bool releases;
};

class AmbulancePause : public TrafficWorld, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(AmbulancePause, AnAmbulancePickedDuringThePauseSkipsTheWholeTick) {
    auto* s = Spawner(3, {GetParam().car});
    Frames(1);
    // Stops the spawner's own schedule, so that from here on only the direct calls below can
    // release cars.
    s->CancelInvoke();
    s->StopSpawnAmbulance = true;
    // One call may release nothing, so a single try would prove little; twenty calls make the
    // ordinary car show up and still must not let an ambulance through.
    for (int i = 0; i < 20; ++i) s->SpwanCarGrp1();
    EXPECT_EQ(Cars() > 0, GetParam().releases);
    // A skipped tick must not record its pick either, so AncienIndex stays 0. After ordinary cars
    // it may hold whichever point was picked last, so it is not checked then.
    if (!GetParam().releases) {
        EXPECT_EQ(s->AncienIndex, 0);
    }
}

const std::vector<PauseCase> kPause = {{"ambulance", "AmbulanceCar", false}, {"ordinaryCar", "CarRed", true}};
INSTANTIATE_TEST_SUITE_P(Traffic, AmbulancePause, ::testing::ValuesIn(kPause), [](auto& i) { return i.param.name; });

TEST_F(TrafficWorld, AnAmbulanceLightsTheSignAndHoldsBackTheNextOne) {
    auto* s = Spawner(3, {"AmbulanceCar"});
    Frames(1);
    s->CancelInvoke();
    // The loop ends with the first car, so exactly one ambulance is out when the pause and the
    // sign are checked.
    for (int i = 0; i < 20 && Cars() == 0; ++i) s->SpwanCarGrp1();
    ASSERT_EQ(Cars(), 1u);
    EXPECT_TRUE(s->StopSpawnAmbulance);
    EXPECT_TRUE(sign->activeSelf());
    // Just past the 4 s of tempsSpawnAmbulance: the pause must be over while the ambulance is
    // still there.
    Seconds(4.1);
    EXPECT_FALSE(s->StopSpawnAmbulance);
    // The sign stays until the ambulance goes.
    EXPECT_TRUE(sign->activeSelf());
    // With the schedule cancelled and the count checked above, the front of the list can only be
    // that ambulance.
    World().Destroy(World().FindGameObjectsWithTag("Car").front());
    Frames(1);
    EXPECT_FALSE(sign->activeSelf());
}

struct PaceCase {
    const char* name;
    const char* category;
    int ticksIn5_5s;
};

class SpawnerPace : public TrafficWorld, public ::testing::WithParamInterface<PaceCase> {};

// 5.5 s falls clear between ticks: periods of 2 s and 3 s both tick next at 6 s, so small frame
// rounding cannot change the count. A category the spawner does not know must never tick.
TEST_P(SpawnerPace, TheCategorySetsThePeriod) {
    auto* s = Make<SpawnA>("SpawnA");
    s->Categories = GetParam().category;
    s->temps = 3.0f;
    Seconds(5.5);
    EXPECT_EQ(s->ticks(), GetParam().ticksIn5_5s);
}

// Ticks start at once: "quatre" at 0, 2, 4 s; "deux" at 0, 3 s.
const std::vector<PaceCase> kPaces = {
    {"un", "un", 2}, {"deux", "deux", 2}, {"trois", "trois", 3}, {"quatre", "quatre", 3}, {"unknown", "cinq", 0}};
INSTANTIATE_TEST_SUITE_P(Traffic, SpawnerPace, ::testing::ValuesIn(kPaces), [](auto& i) { return i.param.name; });

struct CrashCase {
    const char* name;
    float x;
    bool crashes;   // with effect, cue and reward; otherwise gone at once
};

class CarCrash : public TrafficWorld, public ::testing::WithParamInterface<CrashCase> {};

// The handler is called directly with a hand-made collision, so physics has no say and the result
// rests on the car's x. The limit is exclusive on both sides: 59.9 crashes, 60.0 does not.
TEST_P(CarCrash, EachCarDecidesByItsOwnX) {
    auto car = ParkedCar({GetParam().x, 0.0f, 0.0f});
    Frames(1);
    car->dontdestroy = false;
    sk::GameObject* other = World().CreateObject("OtherCar");
    other->tag = "Car";
    sk::Collision hit;
    hit.gameObject = other;
    car->OnCollisionEnter(hit);
    EXPECT_EQ(car->crashed(), GetParam().crashes);
    // The two outcomes exclude each other at this moment: a car outside the range is already being
    // destroyed, while a crashed one stays for its half second.
    EXPECT_EQ(car->gameObject().destroying(), !GetParam().crashes);
    EXPECT_EQ(World().Find("CarCrashEffect") != nullptr, GetParam().crashes);
    EXPECT_EQ(stage->objectBalanced(), GetParam().crashes);
    EXPECT_EQ(World().Find("CrashCrate") != nullptr, GetParam().crashes);
    EXPECT_EQ(divers->oneShotsPlaying(), GetParam().crashes ? 1u : 0u) << "the crash cue";
    Seconds(0.6);
    EXPECT_FALSE(sk::Ref<CarController>(car)) << "a crashed car is gone after half a second";
}

const std::vector<CrashCase> kCrashes = {
    {"inside59_9", 59.9f, true}, {"at60", 60.0f, false}, {"atMinus60", -60.0f, false},
    {"insideMinus59_9", -59.9f, true}, {"beyond80", 80.0f, false}};
INSTANTIATE_TEST_SUITE_P(Traffic, CarCrash, ::testing::ValuesIn(kCrashes), [](auto& i) { return i.param.name; });

struct ProtectionCase {
    const char* name;
    double age;
    bool survives;
};

class SpawnProtection : public TrafficWorld, public ::testing::WithParamInterface<ProtectionCase> {};

// The ages bracket the five seconds closely, 4.9 and 5.2 s, with a margin of several frames on
// each side. The extra frame after the trigger lets a destruction take effect before the reference
// is read.
TEST_P(SpawnProtection, LimitsAndWaterAreIgnoredForFiveSeconds) {
    auto car = ParkedCar({0.0f, 0.0f, 0.0f});
    sk::GameObject* limit = World().CreateObject("Limit");
    limit->tag = "limite";
    auto* volume = limit->AddComponent<sk::BoxCollider>();
    volume->isTrigger = true;
    Seconds(GetParam().age);
    car->OnTriggerEnter(*volume);
    Frames(1);
    EXPECT_EQ(static_cast<bool>(sk::Ref<CarController>(car)), GetParam().survives);
}

const std::vector<ProtectionCase> kProtection = {{"young", 1.0, true}, {"almostFive", 4.9, true}, {"old", 5.2, false}};
INSTANTIATE_TEST_SUITE_P(Traffic, SpawnProtection, ::testing::ValuesIn(kProtection), [](auto& i) { return i.param.name; });

// The first box covers z -2 to 2 and the second 68 to 72. At 10 units a second the car leaves the
// first at once, is near 55 after 5.5 s with its protection over, and meets the second before 8 s.
TEST_F(TrafficWorld, ACarBornInsideALimitSurvivesThenDrivesIntoTheNextOne) {
    auto makeLimit = [&](float z) {
        sk::GameObject* limit = World().CreateObject("Limit");
        limit->tag = "limite";
        limit->transform.SetPosition({0.0f, 1.0f, z});
        auto* box = limit->AddComponent<sk::BoxCollider>();
        box->isTrigger = true;
        box->size = {10.0f, 4.0f, 4.0f};
    };
    makeLimit(0.0f);
    makeLimit(70.0f);
    auto car = ParkedCar({0.0f, 0.0f, 0.0f});
    car->Acceleration = 10.0f;
    Seconds(5.5);
    ASSERT_TRUE(sk::Ref<CarController>(car)) << "spawn protection";
    EXPECT_GT(car->transform().position().z, 50.0f);
    Seconds(2.5);
    EXPECT_FALSE(sk::Ref<CarController>(car)) << "the second limit removes it";
}

// The cars start 120 units apart and close at 20 a second, so they meet near z 0 after about 6 s,
// past their spawn protection and inside the crash range; 9 s is only the upper limit.
TEST_F(TrafficWorld, TwoCarsMeetingOnTheRoadCrash) {
    auto a = ParkedCar({0.0f, 0.0f, -60.0f});
    auto b = ParkedCar({0.0f, 0.0f, 60.0f});
    b->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    a->Acceleration = 10.0f;
    b->Acceleration = 10.0f;
    bool crashed = false;
    game->RunUntil([&] { return (a && a->crashed()) || (b && b->crashed()); }, 9.0);
    crashed = (a && a->crashed()) || (b && b->crashed());
    EXPECT_TRUE(crashed) << "z " << (a ? a->transform().position().z : 0.0f) << " / " << (b ? b->transform().position().z : 0.0f);
    EXPECT_TRUE(stage->objectBalanced());
}

// The post reaches from x 0.7 to 1.7 beside a car driving along x 0, and is passed after about 2
// s. Contact may shift the car by less than 0.5, but from 3 s on its x must hold, and 4 s at 10
// units a second must still bring it to about z 40.
TEST_F(TrafficWorld, ACarBrushingPastAnObstacleKeepsItsLane) {
    sk::GameObject* post = World().CreateObject("Post");
    post->transform.SetPosition({1.2f, 1.0f, 20.0f});
    post->AddComponent<sk::Rigidbody>()->isKinematic = true;
    post->AddComponent<sk::BoxCollider>()->size = {1.0f, 2.0f, 1.0f};
    auto car = ParkedCar({0.0f, 0.0f, 0.0f});
    car->Acceleration = 10.0f;
    Seconds(3.0);
    ASSERT_TRUE(car);
    const float past = car->transform().position().x;
    Seconds(1.0);
    EXPECT_NEAR(car->transform().position().x, past, 0.01f) << "no drift once past the post";
    EXPECT_LT(std::abs(past), 0.5f);
    EXPECT_NEAR(car->transform().position().z, 40.0f, 0.5f);
}

TEST_F(TrafficWorld, TheSirenFollowsThePause) {
    auto* ambulance = Spawn("AmbulanceCar", {0.0f, 0.0f, 0.0f})->GetComponent<Ambulance>();
    ambulance->GetComponent<CarController>()->Acceleration = 0.0f;
    Frames(2);
    ASSERT_TRUE(ambulance->ad);
    EXPECT_TRUE(ambulance->ad->isPlaying());
    divers->volume = 0.2f;
    Frames(1);
    EXPECT_FLOAT_EQ(ambulance->ad->volume, 0.2f) << "the siren follows the miscellaneous volume";
    // Frames still run at time scale 0, so the ambulance has to notice the pause in a step that
    // does not depend on game time advancing.
    World().time().SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FALSE(ambulance->ad->isPlaying());
    World().time().SetTimeScale(1.0f);
    Frames(2);
    EXPECT_TRUE(ambulance->ad->isPlaying());
}

}  // namespace
}  // namespace skarvel::test
