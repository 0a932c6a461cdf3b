// Running, steering, the boost, obstacle falls, pickups and the ad arrows.

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "player/MovementFixture.h"
#include "stage/GestionCamera.h"

#include "player/GestionneurOnePlayer.h"
#include "player/PersonnageOnePlayer.h"
#include "hazards/Animal.h"

namespace skarvel::test {
namespace {

// These tests put trigger volumes, animals or a sleeping level manager around a launched
// character, run it with the stick or keys, and read its flags and counters back. Volume() makes a
// trigger, RunInto() lays one ahead and runs through it, and SleepingLevel() supplies lives and a
// respawn point. Timed rules are tested by running the world to just before and just after the
// expected moment. Where a contact may destroy the object, the test holds it through sk::Ref and
// checks whether the reference has emptied.
struct SpeedCase {
    const char* name;
    bool touch;
    bool key;
    float factor;   // of vitesse
};

class RunSpeed : public ::testing::TestWithParam<SpeedCase> {};

// The distance covered in 60 frames is compared directly with vitesse. Stick and key both push to
// the right, so with both held the factor is 1 + 1 = 2, within a tenth of vitesse.
TEST_P(RunSpeed, TouchAndKeyboardAddUp) {
    MovementWorld w;
    w.Launch();
    if (GetParam().touch) w.Stick(1.0f, 0.0f);
    if (GetParam().key) w.Script().Press(sk::Key::Right);
    w.World().RunFrames(40);   // the key's axis has ramped up by now
    // Measured from here, so that the slower frames of the ramp-up don't shorten the distance.
    const float x0 = w.hero->transform.position().x;
    w.World().RunFrames(60);
    const float run = w.hero->transform.position().x - x0;
    EXPECT_NEAR(run, GetParam().factor * w.move->vitesse, 0.1f * w.move->vitesse);
    EXPECT_TRUE(w.move->run);
    // 0.99 is the cosine of about 8 degrees, the largest error allowed in the facing.
    EXPECT_GT(w.hero->transform.forward().x, 0.99f) << "the character faces where it runs";
}

const std::vector<SpeedCase> kSpeeds = {
    {"TouchOnly", true, false, 1.0f},
    {"KeyOnly", false, true, 1.0f},
    {"TouchAndKey", true, true, 2.0f},
};
INSTANTIATE_TEST_SUITE_P(Movement, RunSpeed, ::testing::ValuesIn(kSpeeds),
                         [](const auto& i) { return std::string(i.param.name); });

// The two inputs are tried one after the other: the key must leave the character in place, and the
// stick must turn it without a step forward.
TEST(MovementRun, FirstPersonTurnsWithTheStickAndIgnoresTheKeys) {
    MovementWorld w;
    w.Launch();
    w.move->FPS = true;
    w.Script().Press(sk::Key::Right);
    w.World().RunFrames(30);
    EXPECT_NEAR(w.hero->transform.position().x, 0.0f, 1e-3f);
    // Let go before the stick is touched, so the turn measured next owes nothing to the key.
    w.Script().Release(sk::Key::Right);
    w.Stick(1.0f, 0.0f);
    w.World().RunFrames(60);
    // A full stick to the side turns at vitesseRotation without moving forward.
    EXPECT_NEAR(w.hero->transform.eulerAngles().y, w.move->vitesseRotation, 3.0f);
    EXPECT_NEAR(w.hero->transform.position().z, 0.0f, 1e-3f);
}

struct TurboJumpCase {
    const char* name;
    bool fps;
    float ratio;   // height gained with turbo 2 over height gained without
};

class TurboJump : public ::testing::TestWithParam<TurboJumpCase> {};

// Each call builds a fresh world, so the plain and boosted jumps share no state. turbo is written
// directly, which avoids the stock and the timer that GoTurbo() works with.
float RiseAfterJump(bool fps, float turbo) {
    MovementWorld w;
    w.Launch();
    w.move->FPS = fps;
    w.move->turbo = turbo;
    const float y0 = w.hero->transform.position().y;
    w.Script().Tap(sk::Key::Space);
    w.World().RunFrames(6);
    return w.hero->transform.position().y - y0;
}

// Compares two otherwise equal jumps over the same six frames: in third person turbo 2 must double
// the rise, in first person it must change nothing.
TEST_P(TurboJump, TurboScalesTheJumpInThirdPersonOnly) {
    const float plain = RiseAfterJump(GetParam().fps, 1.0f);
    const float boosted = RiseAfterJump(GetParam().fps, 2.0f);
    // plain is the divisor below; a jump that hardly rose would make the ratio meaningless.
    ASSERT_GT(plain, 0.1f);
    EXPECT_NEAR(boosted / plain, GetParam().ratio, 0.15f);
}

const std::vector<TurboJumpCase> kTurboJumps = {
    {"ThirdPerson", false, 2.0f},
    {"FirstPerson", true, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(Movement, TurboJump, ::testing::ValuesIn(kTurboJumps),
                         [](const auto& i) { return std::string(i.param.name); });

// Two boosts are started two seconds apart from a stock of 2. The stock goes 2, 1, 0, and a third
// call finds nothing to spend.
TEST(MovementTurbo, EachBoostSpendsOneTurboAndTheFirstTimerEndsIt) {
    MovementWorld w(true);
    w.Launch();
    w.state->Turbo = 2;
    w.move->GoTurbo();
    EXPECT_FLOAT_EQ(w.move->turbo, w.move->ValeurTurboDefaut);
    EXPECT_EQ(w.state->Turbo, 1);
    w.World().RunFor(2.0);
    w.move->GoTurbo();
    EXPECT_EQ(w.state->Turbo, 0);
    EXPECT_EQ(w.state->jobs->Jb_turbo, 2);
    // This brings the clock to TimeTurbo + 0.1 after the first boost, but only TimeTurbo - 1.9
    // after the second. The multiplier back at 1 therefore comes from the first timer.
    w.World().RunFor(w.move->TimeTurbo - 2.0 + 0.1);
    EXPECT_FLOAT_EQ(w.move->turbo, 1.0f) << "the first boost's timer ends the boost";
    w.move->GoTurbo();   // nothing left
    EXPECT_FLOAT_EQ(w.move->turbo, 1.0f);
}

// The tag serves as the object's name too. The box is one unit on each side and a trigger, so it
// reports contact without blocking the way. The returned pointer is valid until the object is
// destroyed.
sk::GameObject* Volume(sk::World& world, const char* tag, const glm::vec3& at) {
    sk::GameObject* obj = world.CreateObject(tag);
    obj->tag = tag;
    obj->transform.SetPosition(at);
    auto* box = obj->AddComponent<sk::BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(1.0f);
    return obj;
}

// A volume laid just ahead, and the character run into it (the stick is let go once it is there).
sk::Ref<sk::GameObject> RunInto(MovementWorld& w, const char* tag) {
    // Held by reference because the contact may destroy the object; callers test the result to
    // learn whether it was consumed.
    sk::Ref<sk::GameObject> obj = Volume(w.World(), tag, w.hero->transform.position() + glm::vec3(0.0f, 1.0f, 1.2f));
    w.Stick(0.0f, 1.0f);
    w.World().RunFrames(6);
    w.Stick(0.0f, 0.0f);
    // One more frame lets the release and any pending destruction take effect before the caller
    // looks.
    w.World().RunFrames(1);
    return obj;
}

// The stick stays held from the first contact to the end, so any movement or lack of it comes from
// the recovery state and not from the input.
TEST(MovementFall, TwoObstaclesThreeSecondsApartMakeOneFall) {
    MovementWorld w;
    w.Launch();
    // Set by hand as a marker: an obstacle contact resets turbo to 1, which shows that the contact
    // was heard.
    w.move->turbo = 2.0f;
    const glm::vec3 start = w.hero->transform.position();
    sk::GameObject* first = Volume(w.World(), "Obstacle", start + glm::vec3(0.0f, 1.0f, 1.2f));
    w.Stick(0.0f, 1.0f);
    ASSERT_TRUE(w.Game().RunUntil([&] { return w.move->TempsRepriseApresChute; }, 1.0));
    EXPECT_FLOAT_EQ(w.move->turbo, 1.0f);
    // Taken after the throw; the freeze and the absence of a second throw are both measured
    // against this position.
    const float fallenAt = w.hero->transform.position().z;
    EXPECT_GT(fallenAt - start.z, 2.5f) << "thrown along the course";
    // Removed so that it can't cause another contact during the recovery.
    w.World().Destroy(first);

    // Frozen: the stick held forward moves nothing during the recovery.
    w.World().RunFor(3.0 - 0.1);
    EXPECT_FLOAT_EQ(w.hero->transform.position().z, fallenAt);
    // A second obstacle sweeps over the character 3 s after the first (it is heard: it ends a boost).
    w.move->turbo = 2.0f;
    sk::GameObject* second = Volume(w.World(), "Obstacle", w.hero->transform.position() + glm::vec3(0.0f, 1.0f, 3.0f));
    // Created three units ahead and then moved onto the character, so the overlap begins with this
    // move.
    second->transform.SetPosition(w.hero->transform.position() + glm::vec3(0.0f, 1.0f, 0.0f));
    w.World().RunFrames(3);
    ASSERT_FLOAT_EQ(w.move->turbo, 1.0f) << "the second contact was not heard";
    EXPECT_TRUE(w.move->NouvelleChute);
    EXPECT_FLOAT_EQ(w.hero->transform.position().z, fallenAt) << "no second fall";

    // 2.9 + 1.8 = 4.7 s plus three frames since the first contact, still inside its 5 s recovery.
    // The next 0.3 s passes the limit, whereas a recovery counted from the second contact would
    // last until nearly 8 s.
    w.World().RunFor(5.0 - 3.0 - 0.2);
    EXPECT_TRUE(w.move->TempsRepriseApresChute);
    w.World().RunFor(0.3);
    EXPECT_FALSE(w.move->TempsRepriseApresChute) << "the first contact's recovery frees the character";
    EXPECT_FALSE(w.move->NouvelleChute);
    w.World().RunFrames(10);
    EXPECT_GT(w.hero->transform.position().z, fallenAt) << "running again";
}

TEST(MovementPickups, ImpulsionPadLaunchesTheCharacter) {
    MovementWorld w;
    w.Launch();
    sk::GameObject* pad = Volume(w.World(), "Impulsion", w.hero->transform.position() + glm::vec3(0.0f, 0.5f, 1.2f));
    w.Stick(0.0f, 1.0f);
    // An upward speed above saut marks the pad's push, since a plain jump starts at saut.
    ASSERT_TRUE(w.Game().RunUntil([&] { return w.move->playerMouvement.y > w.move->saut; }, 1.0));
    w.World().Destroy(pad);
    w.Stick(0.0f, 0.0f);
    // No frame has run since the wait ended, so this is still the speed at which it stopped.
    EXPECT_GT(w.move->playerMouvement.y, w.move->saut * 2.0f);
    w.World().RunFor(0.4);
    EXPECT_GT(w.hero->transform.position().y, 3.0f) << "a pad throws higher than a jump";
}

struct ArrowCase {
    const char* name;
    const char* tag;
    bool interstitial;
    bool lockedAfter;         // Adview right after the first arrow
    bool secondArrowTaken;    // a second arrow is consumed at once
};

class AdArrow : public ::testing::TestWithParam<ArrowCase> {};

// Two arrows of the same kind are met in turn. A red one is consumed and sets Adview, so the
// second stays in the world; a blue one leaves Adview off, so the second is consumed as well.
TEST_P(AdArrow, RedArrowsLockTheOthers) {
    MovementWorld w(true);
    w.Game().Ads().interstitialAvailable = GetParam().interstitial;
    w.Launch();
    sk::Ref<sk::GameObject> first(RunInto(w, GetParam().tag));
    EXPECT_FALSE(first) << "the arrow is used up";
    EXPECT_EQ(w.move->Adview, GetParam().lockedAfter);
    // The advert is shown only when one is available, while the red arrow's lock comes on in both
    // cases.
    EXPECT_EQ(w.Game().Ads().interstitialsShown, GetParam().interstitial ? 1 : 0);

    sk::Ref<sk::GameObject> second(RunInto(w, GetParam().tag));
    // An emptied reference means that the arrow was destroyed, hence the negation.
    EXPECT_EQ(!second, GetParam().secondArrowTaken);
}

const std::vector<ArrowCase> kArrows = {
    {"RedWithoutAdvertLocksForGood", "ArrowRouge", false, true, false},
    {"RedWithAdvertLocks", "ArrowRouge", true, true, false},
    {"BlueNeverLocks", "ArrowBleu", false, false, true},
};
INSTANTIATE_TEST_SUITE_P(Movement, AdArrow, ::testing::ValuesIn(kArrows),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(MovementAdArrow, TheLockEndsThirtySecondsAfterTheAdvertCloses) {
    MovementWorld w(true);
    w.Game().Ads().interstitialAvailable = true;
    w.Launch();
    RunInto(w, "ArrowRouge");
    // The advert must still be open here, because the test closes it itself later.
    ASSERT_TRUE(w.Game().Ads().waiting());
    EXPECT_EQ(w.state->jobs->Jb_ArrowRouge, 1);
    // Longer than the 30 s lock, so a countdown begun when the advert was shown would already have
    // ended.
    w.World().RunFor(40.0);
    EXPECT_TRUE(w.move->Adview) << "the lock counts from the close, not from the show";
    w.Game().Ads().CloseInterstitial();
    // 29.8 s and then 0.3 s more bracket the 30 s mark: still locked before it, free at 30.1 s.
    w.World().RunFor(29.8);
    EXPECT_TRUE(w.move->Adview);
    w.World().RunFor(0.3);
    EXPECT_FALSE(w.move->Adview);
}

TEST(MovementPickups, TimePickupStaysInARace) {
    MovementWorld w(true);
    // Multijoueur is what marks the race; the reference must still be alive after the contact.
    w.move->Multijoueur = true;
    w.Launch();
    sk::Ref<sk::GameObject> pickup(RunInto(w, "BoosterTime"));
    EXPECT_TRUE(pickup);
}

struct FallCase {
    const char* name;
    // Value given to the level's vie before the fall.
    int lives;
    int livesAfter;
    bool respawned;
};

class BelowTheCourse : public ::testing::TestWithParam<FallCase> {};

// The level manager as a life counter only: asleep, with one respawn point 40 units ahead.
GestionneurOnePlayer* SleepingLevel(MovementWorld& w, int lives, sk::GameObject*& panel) {
    sk::World& world = w.World();
    sk::GameObject* stage = world.CreateObject("GestionCamera");
    auto* ges = stage->AddComponent<GestionCamera>();
    ges->SetEnabled(false);
    ges->RespawnPlayerPosition = {glm::vec3(0.0f, 0.5f, 40.0f)};
    sk::GameObject* host = world.CreateObject("GestionneurOnePlayer");
    // Put to sleep before the component is added, so the manager is not active while its fields
    // are still unset.
    host->SetActive(false);
    auto* level = host->AddComponent<GestionneurOnePlayer>();
    panel = world.CreateObject("PanelLose");
    // Hidden at the start, so finding it active later shows that the lose panel was asked for.
    panel->SetActive(false);
    level->PanelLose.Reset(panel);
    level->player.Reset(w.hero);
    level->GestionneurCameraEtautres.Reset(ges);
    level->vie = lives;
    return level;
}

// At y = -12 the character is under the -10 limit. With 2 lives one frame leaves 1 and moves it to
// the respawn point; with 0 lives it stays below, vie stays at 0 and the panel opens.
TEST_P(BelowTheCourse, LifeLossEveryFrameBelowMinusTen) {
    MovementWorld w(true);
    sk::World& world = w.World();
    sk::GameObject* panel = nullptr;
    GestionneurOnePlayer* level = SleepingLevel(w, GetParam().lives, panel);
    w.Launch();

    w.hero->transform.SetPosition({0.0f, -12.0f, 0.0f});
    world.RunFrames(1);
    EXPECT_EQ(level->vie, GetParam().livesAfter);
    EXPECT_EQ(w.hero->transform.position().y > 0.0f, GetParam().respawned);
    if (!GetParam().respawned) {
        // Still down there: the lose panel is asked for again in the next frame.
        EXPECT_TRUE(panel->activeSelf());
        // Closed by hand: seeing it open again one frame later shows that the check repeats while
        // the character is down there.
        panel->SetActive(false);
        world.RunFrames(1);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(level->vie, 0);
    } else {
        // The respawn point at z = 40 lies over the floor, which spans z = -100 to 300, so the
        // character lands and no further life may go.
        world.RunFrames(30);
        EXPECT_EQ(level->vie, GetParam().livesAfter) << "one life for one fall";
    }
}

const std::vector<FallCase> kFalls = {
    {"LivesLeft", 2, 1, true},
    {"NoneLeft", 0, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Movement, BelowTheCourse, ::testing::ValuesIn(kFalls),
                         [](const auto& i) { return std::string(i.param.name); });

struct BiteCase {
    const char* name;
    bool untouchable;
    int livesAfter;
};

class AnimalBite : public ::testing::TestWithParam<BiteCase> {};

// The touch starts a delayed bite: attacking comes on at once and the life goes later. An
// untouchable character gets neither.
TEST_P(AnimalBite, TouchZoneCostsALifeOneSecondLater) {
    MovementWorld w(true);
    sk::GameObject* panel = nullptr;
    GestionneurOnePlayer* level = SleepingLevel(w, 3, panel);
    sk::GameObject* lion = w.World().CreateObject("Lion");
    lion->tag = "Animal";
    lion->transform.SetPosition(w.hero->transform.position() + glm::vec3(0.0f, 1.0f, 1.5f));
    auto* animal = lion->AddComponent<Animal>();
    sk::GameObject* mouth = w.World().CreateObject("Touch", &lion->transform);
    mouth->tag = "Animal";
    auto* zone = mouth->AddComponent<sk::BoxCollider>();
    zone->isTrigger = true;
    // This binding makes the box the animal's touch zone; its tag alone would not tell it from the
    // other zones.
    animal->colliderToucher.Reset(zone);
    w.Launch();
    // Set after the launch and before the run, so it is in force when the touch comes.
    w.hero->GetComponent<PersonnageOnePlayer>()->Intouchable = GetParam().untouchable;

    w.Stick(0.0f, 1.0f);
    // Past 1.2 the character is within reach of the zone centred at z = 1.5, and the stick is then
    // let go.
    ASSERT_TRUE(w.Game().RunUntil([&] { return w.hero->transform.position().z > 1.2f; }, 1.0));
    w.Stick(0.0f, 0.0f);
    EXPECT_EQ(w.move->attacking, !GetParam().untouchable);
    // 0.8 s and then 0.4 s more put the two readings on either side of the one-second delay.
    w.World().RunFor(0.8);
    EXPECT_EQ(level->vie, 3) << "the bite lands a second after the touch";
    w.World().RunFor(0.4);
    EXPECT_EQ(level->vie, GetParam().livesAfter);
    EXPECT_FALSE(w.move->attacking);
}

enum class Zone { Loin, Millieur, Proche };
struct ZoneCase {
    const char* name;
    Zone zone;
};

class AnimalZones : public ::testing::TestWithParam<ZoneCase> {};

// The animal stands 30 units away while one of its zones lies across the path, so a reaction comes
// from the zone and not from the animal being near.
TEST_P(AnimalZones, EachZoneAsksTheAnimalForItsOwnMove) {
    MovementWorld w(true);
    sk::GameObject* lion = w.World().CreateObject("Lion");
    lion->tag = "Animal";
    lion->transform.SetPosition({0.0f, 0.0f, 30.0f});
    auto* animal = lion->AddComponent<Animal>();
    animal->GoAlertJaune.Reset(w.World().CreateObject("Jaune", &lion->transform));
    animal->GoAlertJaune->SetActive(false);
    // The zone lies across the course just ahead of the character.
    sk::GameObject* volume = w.World().CreateObject("Zone", &lion->transform);
    volume->tag = "Animal";
    // Set in world space although the volume is a child of the animal. With a depth of 1 the box
    // covers z = 1 to 2.
    volume->transform.SetPosition({0.0f, 1.0f, 1.5f});
    auto* box = volume->AddComponent<sk::BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(6.0f, 2.0f, 1.0f);
    // Only the row's zone is bound; the same box plays a different part depending on the reference
    // that holds it.
    switch (GetParam().zone) {
        case Zone::Loin: animal->colliderLoin.Reset(box); break;
        case Zone::Millieur: animal->colliderMillieur.Reset(box); break;
        case Zone::Proche: animal->colliderProche.Reset(box); break;
    }
    w.Launch();
    w.Stick(0.0f, 1.0f);
    // 1.3 is inside the box's span, so the character has entered the zone but not yet left it.
    ASSERT_TRUE(w.Game().RunUntil([&] { return w.hero->transform.position().z > 1.3f; }, 1.0));
    switch (GetParam().zone) {
        case Zone::Loin:
            EXPECT_TRUE(animal->GoAlertJaune->activeSelf()) << "woken";
            break;
        case Zone::Millieur:
            EXPECT_TRUE(animal->isAttaque);
            EXPECT_EQ(animal->focus.get(), w.hero) << "it goes for this character";
            break;
        case Zone::Proche:
            EXPECT_FALSE(animal->isAttaque);
            break;
    }
    // Running on through the far zone and out of it puts a hunting animal back to rest.
    if (GetParam().zone == Zone::Loin) {
        // Switched on by hand so that leaving the zone has something to end.
        animal->isAttaque = true;
        // At 3.5 the character is 1.5 units beyond the far face at z = 2, which makes this an
        // exit.
        ASSERT_TRUE(w.Game().RunUntil([&] { return w.hero->transform.position().z > 3.5f; }, 1.0));
        EXPECT_FALSE(animal->isAttaque);
    }
}

const std::vector<ZoneCase> kZones = {
    {"Far", Zone::Loin},
    {"Middle", Zone::Millieur},
    {"Near", Zone::Proche},
};
INSTANTIATE_TEST_SUITE_P(Movement, AnimalZones, ::testing::ValuesIn(kZones),
                         [](const auto& i) { return std::string(i.param.name); });

// Both rows start from 3 lives: a bite that lands leaves 2, and one that is refused leaves 3.
const std::vector<BiteCase> kBites = {
    {"Touchable", false, 2},
    {"Untouchable", true, 3},
};
INSTANTIATE_TEST_SUITE_P(Movement, AnimalBite, ::testing::ValuesIn(kBites),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace skarvel::test
