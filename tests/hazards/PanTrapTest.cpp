// Giant pans, traps and destructive objects.

#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/Collision.h"
#include "hazards/HazardsFixture.h"
#include "hazards/Animal.h"
#include "hazards/ItemDestructeur.h"
#include "hazards/Pieges.h"
#include "hazards/PoileGeante.h"

namespace skarvel::test {
namespace {

// Checks three kinds of hazard: pans that count down, drop and climb back, a blade that freezes on
// a shield and hurts animals, and a trap that releases one element. Contacts are made by calling
// the handlers with a hand-filled collision or collider, after which frames run the timers. For
// the pan, `toucher` holds during the countdown and gives way to `plonger` and `chauffer` at the
// drop; both are cleared when its stay down ends.
class PanWorld : public HazardsWorld {
protected:
    void SetUp() override {
        HazardsWorld::SetUp();
        pan = Spawn("GiantPan", {0.0f, 10.0f, 0.0f})->GetComponent<PoileGeante>();
        ASSERT_NE(pan, nullptr);
        hero = World().CreateObject("Hero");
        // The hero has no collider of its own here, so the pan is touched only when a test says
        // so.
        hero->tag = "Player";
        Frames(1);
    }
    // Fills in just the object that touched; the other collision fields keep their defaults.
    void StepOn() {
        sk::Collision c;
        c.gameObject = hero;
        pan->OnCollisionEnter(c);
    }
    float Height() const { return pan->transform().position().y; }
    PoileGeante* pan = nullptr;
    sk::GameObject* hero = nullptr;
};

TEST_F(PanWorld, WithThreeSecondsTheCounterShowsTwoThenOneAndThePanDropsTwoSecondsAfterTheTouch) {
    // The expected texts and times below depend on the template's value of 3.
    ASSERT_FLOAT_EQ(pan->Temps, 3.0f);
    StepOn();
    std::vector<std::string> shown;
    int frames = 0;
    // The limit of 600 frames, ten seconds, ends the loop if the pan never drops.
    while (!pan->plonger && frames < 600) {
        Frames(1);
        ++frames;
        // Records a text only when it changes, so a "2" shown for many frames is listed once. The
        // frame of the drop is left out because the countdown is over by then.
        if (!pan->plonger && (shown.empty() || shown.back() != pan->TxtCompteur->text)) shown.push_back(pan->TxtCompteur->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1"}));
    EXPECT_NEAR(frames / 60.0, 2.0, 0.05);
    EXPECT_TRUE(pan->chauffer);
    EXPECT_FALSE(pan->toucher);
    const float start = pan->positionDepart;
    EXPECT_FLOAT_EQ(Height(), start - 0.5f) << "half a unit in the frame it drops";
    // Ten more frames at half a unit each: 0.5 + 10 * 0.5 = 5.5 below the start.
    Frames(10);
    EXPECT_FLOAT_EQ(Height(), start - 5.5f);
}

TEST_F(PanWorld, AfterItsStayDownThePanClimbsBackHalfAUnitPerFrameAndCanStartAgain) {
    StepOn();
    // Runs to about the moment of the drop; the loop below adds whatever frames are left, so the
    // stay is timed from the drop itself.
    Seconds(2.0);
    while (!pan->plonger) Frames(1);
    Seconds(1.55);
    ASSERT_FALSE(pan->plonger);
    EXPECT_FALSE(pan->chauffer);
    EXPECT_FLOAT_EQ(pan->sauvTemps, 3.0f);
    EXPECT_EQ(pan->TxtCompteur->text, "");
    const float low = Height();
    // The pan must still be below its start, or the next frame would have no climb to show.
    ASSERT_LT(low, pan->positionDepart);
    Frames(1);
    EXPECT_FLOAT_EQ(Height(), low + 0.5f);
    // A new countdown may start while it still climbs.
    StepOn();
    EXPECT_TRUE(pan->toucher);
    Seconds(2.0);
    // Two seconds of climbing cover up to 60 units, enough to be back at the top. The half unit of
    // slack allows for the first frame of the new drop, which is due at about this moment.
    EXPECT_GE(Height(), pan->positionDepart - 0.5f);
}

TEST_F(PanWorld, TouchesDuringTheCountdownOrTheDropStartNothing) {
    StepOn();
    Seconds(1.0);
    const float left = pan->sauvTemps;
    StepOn();
    // No frame lies between the two reads, so any difference would mean that the second touch
    // restarted the countdown.
    EXPECT_FLOAT_EQ(pan->sauvTemps, left);
    while (!pan->plonger) Frames(1);
    StepOn();
    EXPECT_FALSE(pan->toucher) << "a hot pan starts no countdown";
}

struct BridgeCase {
    const char* name;
    bool pont;
    bool starts;
};

class PanVolume : public PanWorld, public ::testing::WithParamInterface<BridgeCase> {};

// Entering a volume counts for a bridge only; a plain pan needs a real collision, as in StepOn().
TEST_P(PanVolume, EnteringTheVolumeStartsOnlyABridge) {
    pan->pont = GetParam().pont;
    auto* body = hero->AddComponent<sk::BoxCollider>();
    pan->OnTriggerEnter(*body);
    EXPECT_EQ(pan->toucher, GetParam().starts);
}

const std::vector<BridgeCase> kBridges = {{"bridge", true, true}, {"plainPan", false, false}};
INSTANTIATE_TEST_SUITE_P(Pan, PanVolume, ::testing::ValuesIn(kBridges), [](auto& i) { return i.param.name; });

TEST_F(HazardsWorld, APanWithoutCounterOrAnimatorStillCountsAndDrops) {
    sk::GameObject* o = World().CreateObject("BarePan");
    o->transform.SetPosition({0.0f, 5.0f, 0.0f});
    auto* pan = o->AddComponent<PoileGeante>();
    // Set before the first frame. A value of 3 drops the pan after two seconds, so 2 drops it
    // after one, and the 1.1 s below is enough.
    pan->Temps = 2.0f;
    Frames(1);
    sk::GameObject* hero = World().CreateObject("Hero");
    hero->tag = "Player";
    sk::Collision c;
    c.gameObject = hero;
    pan->OnCollisionEnter(c);
    Seconds(1.1);
    EXPECT_TRUE(pan->plonger);
}

// A spinning blade from its template and a bare object tagged as a shield, which touches the blade
// only through ShieldTouch().
class DestructiveWorld : public HazardsWorld {
protected:
    void SetUp() override {
        HazardsWorld::SetUp();
        blade = Spawn("SpinningBlade", {0.0f, 0.0f, 0.0f})->GetComponent<ItemDestructeur>();
        shield = World().CreateObject("Bouclier");
        shield->tag = "Bouclier";
        Frames(1);
    }
    void ShieldTouch() {
        sk::Collision c;
        c.gameObject = shield;
        blade->OnCollisionEnter(c);
    }
    ItemDestructeur* blade = nullptr;
    sk::GameObject* shield = nullptr;
};

TEST_F(DestructiveWorld, ASecondShieldContactDuringTheFreezeDoesNotExtendIt) {
    ASSERT_TRUE(blade->anim);
    ShieldTouch();
    EXPECT_FALSE(blade->anim->enabled());
    Seconds(2.0);
    ShieldTouch();
    // Now 2.9 s after the first contact, still frozen. The next 0.2 s passes three seconds; had
    // the second contact restarted the freeze, it would last until 5 s.
    Seconds(0.9);
    EXPECT_FALSE(blade->anim->enabled());
    EXPECT_TRUE(blade->animPaused);
    Seconds(0.2);
    EXPECT_TRUE(blade->anim->enabled()) << "moving again 3 s after the first contact";
    EXPECT_FALSE(blade->animPaused);
}

TEST_F(DestructiveWorld, HittingAnAnimalTakesOneHitOfItsLife) {
    // The lion stands 30 units from the blade, so the only contacts are the two calls below.
    Ground(0.0f, {0.0f, 0.0f, 30.0f});
    auto* lion = Spawn("Lion", {0.0f, 0.0f, 30.0f})->GetComponent<Animal>();
    Frames(1);
    lion->degat = 0.25f;
    blade->OnTriggerEnter(*lion->colliderLoin);
    EXPECT_FLOAT_EQ(lion->vie, 1.0f) << "the wide zones do not count";
    blade->OnTriggerEnter(*lion->colliderToucher);
    EXPECT_FLOAT_EQ(lion->vie, 0.75f);
}

class OneElementTrap : public HazardsWorld, public ::testing::WithParamInterface<uint64_t> {
protected:
    void SetUp() override {
        // Must come before the base SetUp(), which copies the seed into the game's options.
        seed = GetParam();
        HazardsWorld::SetUp();
    }
};

TEST_P(OneElementTrap, AlwaysReleasesThatElementFiveSecondsAfterItIsPlaced) {
    sk::GameObject* trap = Spawn("Piege", {0.0f, 0.0f, 0.0f});
    auto* p = trap->GetComponent<Pieges>();
    // Replaces the template's own choice with a single element, so the random pick has one
    // possible result whatever the seed.
    p->Elements = {sk::TemplateRef{"TrapSpikes"}};
    Frames(1);
    EXPECT_FALSE(p->couteau->activeSelf());
    Seconds(4.8);
    // The tag has to be given, because CountNamed() looks among cars by default.
    EXPECT_EQ(CountNamed("TrapSpikes", "ItemDestructeur"), 0u);
    Seconds(0.3);
    EXPECT_EQ(CountNamed("TrapSpikes", "ItemDestructeur"), 1u);
    // Reaches about 11.1 s, past a second five-second period, so a trap that repeats would show
    // two elements.
    Seconds(6.0);
    EXPECT_EQ(CountNamed("TrapSpikes", "ItemDestructeur"), 1u) << "one element per trap";
}

INSTANTIATE_TEST_SUITE_P(Trap, OneElementTrap, ::testing::Values(1u, 2u, 3u, 99u));

}  // namespace
}  // namespace skarvel::test
