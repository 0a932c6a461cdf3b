// The in-level buttons: the magnet countdown, the finder's spending rules, the stone gauge and
// the long press that slides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/EventButton.h"
#include "player/PlayFixture.h"
#include "progression/GestionReward.h"

namespace skarvel::test {
namespace {

// Drives the level's button handlers in a real launched level and checks what they do to stocks,
// timers and on-screen state. The shared fixture opens the level and finds the ButtonEvent. Tests
// then call its handlers with a null event and step the headless game between calls. Stocks live
// in the game state, while countdowns and gauges live in ButtonEvent and need frames to advance.
// The parameterized suites derive from the fixture and take their cases from tables.
class Buttons : public ::testing::Test {
protected:
    // Open launches the level by default and returns after the opening idle, which is what fills
    // f.hero and f.perso. The fatal checks stop a test before it uses a null button object.
    void SetUp() override {
        f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }));
        buttons = f.World().FindObjectOfType<ButtonEvent>(true);
        ASSERT_NE(buttons, nullptr);
        ASSERT_EQ(buttons->Player(), f.hero) << "the character hands itself to the buttons";
    }
    PlayLevelFixture f;
    ButtonEvent* buttons = nullptr;
};

TEST_F(Buttons, MagnetCountsFourteenDownToOneThenResetsToFifteen) {
    ASSERT_FLOAT_EQ(buttons->saveTimeMagnet, 15.0f);
    const int stock = f.State().Magnet;
    buttons->Magnet(nullptr);
    EXPECT_EQ(f.State().Magnet, stock - 1);
    EXPECT_TRUE(buttons->decompteMagnet);
    buttons->Magnet(nullptr);
    // The second press finds decompteMagnet already set, so the total spent stays at one.
    EXPECT_EQ(f.State().Magnet, stock - 1) << "a running magnet spends nothing more";

    std::vector<std::string> shown;
    // Text is recorded only when it changes, and the first sample comes one frame after the press,
    // so the starting 15 is not in the list. The cap of 960 frames ends the loop if the countdown
    // never stops.
    for (int i = 0; i < 16 * 60 && buttons->decompteMagnet; ++i) {
        f.game->RunFrames(1);
        const std::string& t = buttons->TxtDecompteMagnet->text;
        if (shown.empty() || shown.back() != t) shown.push_back(t);
    }
    EXPECT_FALSE(buttons->decompteMagnet);
    // The index size() - 2 below is unsigned and would wrap on a list shorter than two, so this
    // check has to be fatal.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "14");
    EXPECT_EQ(shown[shown.size() - 2], "1");
    EXPECT_EQ(shown.back(), "15");
    EXPECT_EQ(shown.size(), 15u) << "14 .. 1, then 15";
    EXPECT_FLOAT_EQ(buttons->TimeMagnet, 15.0f);
    EXPECT_FALSE(buttons->TxtDecompteMagnet->gameObject().activeSelf()) << "the seconds go with the magnet";
}

// ActiveMagnet is the effect without the spending. After 5 s about 10 s remain. Had the pickup
// restarted the countdown, 15 s would remain and the magnet would still be running when the last
// wait ends.
TEST_F(Buttons, MagnetPickupDuringARunningMagnetDoesNotExtendIt) {
    buttons->Magnet(nullptr);
    f.game->RunFor(5.0);
    const float left = buttons->TimeMagnet;
    buttons->ActiveMagnet();
    EXPECT_FLOAT_EQ(buttons->TimeMagnet, left);
    f.game->RunFor(left);
    EXPECT_FALSE(buttons->decompteMagnet);
}

// With d as the shield time, protection holds at d - 0.1 s after the press and is gone at d + 0.1.
// The cooldown then lasts d + 3 s: the button is still locked at 2d + 2.9 and free at 2d + 3.1.
TEST_F(Buttons, ShieldGuardsForItsTimeThenCoolsDownBeforeTheNextPress) {
    ASSERT_TRUE(buttons->btnBouclier);
    const float d = f.hero->GetComponent<Deplacement>()->bouclier;
    ASSERT_GT(d, 0.0f);
    const int lives = f.manager->Vie;
    ASSERT_TRUE(buttons->btnBouclier->Press());
    EXPECT_TRUE(f.perso->Intouchable);
    f.game->RunFor(d - 0.1);
    EXPECT_TRUE(f.perso->Intouchable);
    // The volume stands 50 units below the level, so the contact comes from this direct call and
    // not from physics.
    f.perso->OnTriggerEnter(f.Volume("Car", "CarCollisionPierre"));
    EXPECT_EQ(static_cast<int>(f.manager->Vie), lives) << "a car does nothing to a shielded runner";
    f.game->RunFor(0.2);
    EXPECT_FALSE(f.perso->Intouchable);
    EXPECT_FALSE(buttons->bouclierActive);
    EXPECT_FALSE(buttons->btnBouclier->Press()) << "the button cools down";
    f.game->RunFor(d + 3.0 - 0.2);
    EXPECT_FALSE(buttons->btnBouclier->interactable);
    f.game->RunFor(0.2);
    EXPECT_TRUE(buttons->btnBouclier->interactable);
    EXPECT_TRUE(buttons->btnBouclier->Press());
}

struct OfferCase {
    const char* name;
    bool videoReady;
    bool popupShowing;
    // Expected GestionReward::rewardQuantite after the press.
    int offered;   // quantity handed to the reward manager, 0: no offer
};

class TurboOffer : public Buttons, public ::testing::WithParamInterface<OfferCase> {};

// The saved player holds 3 turbos, so one press leaves 2, which is low enough for an offer. The
// turbo is spent whether or not an offer follows.
TEST_P(TurboOffer, LowTurboStockOffersAVideoOnlyWhenOneIsReady) {
    const OfferCase& c = GetParam();
    GestionReward* reward = f.World().FindObjectOfType<GestionReward>(true);
    ASSERT_NE(reward, nullptr) << "the reward manager is not reachable in the level";
    // Cleared first, so that a nonzero value afterwards can only come from this press.
    reward->rewardQuantite = 0;
    f.game->Ads().rewardedAvailable = c.videoReady;
    f.manager->rewardPrefabSpawned = c.popupShowing;
    const int stock = f.State().Turbo;
    // The press runs inside a frame's updates, where the game's own handlers run, and that frame
    // is finished before the checks.
    f.InFrame([&] { buttons->Turbo(nullptr); });
    EXPECT_EQ(f.State().Turbo, stock - 1);
    EXPECT_EQ(reward->rewardQuantite, c.offered);
}

const std::vector<OfferCase> kOffers = {
    {"videoReady", true, false, 3},
    {"noVideo", false, false, 0},
    {"popupAlreadyShowing", true, true, 0},
};
// The case name becomes the suffix of the test name, so it must be unique in its table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, TurboOffer, ::testing::ValuesIn(kOffers),
                         [](const auto& i) { return std::string(i.param.name); });

struct FinderCase {
    const char* name;
    bool star;          // a star lies in the level
    bool keepFlag;      // the arrival stays tagged
    int stock;
    // At most 1, because the second press comes while the first arrow is still up.
    int pressesSpent;   // stock spent by two presses
};

class Finder : public Buttons, public ::testing::WithParamInterface<FinderCase> {};

// Two presses one frame apart must cost one finder when a target exists and none otherwise. For
// example, a stock of 3 with a star ends at 2, and with neither star nor flag it stays at 3.
TEST_P(Finder, SpendsOnlyWithATargetAndOneArrowAtATime) {
    const FinderCase& c = GetParam();
    f.State().Finder = c.stock;
    // Removing the tag takes the arrival away as a target while the object itself stays in the
    // level.
    if (!c.keepFlag)
        for (sk::GameObject* o : f.World().FindGameObjectsWithTag("Finish")) o->tag = "Untagged";
    if (c.star) {
        sk::GameObject* star = f.World().CreateObject("Star");
        star->tag = "Stars";
        star->transform.SetPosition({3.0f, 1.0f, 20.0f});
    }
    buttons->FindObject(nullptr);
    f.game->RunFrames(1);
    buttons->FindObject(nullptr);
    EXPECT_EQ(f.State().Finder, c.stock - c.pressesSpent);
    EXPECT_EQ(static_cast<bool>(buttons->Fleches), c.pressesSpent > 0);
    // Without an arrow there is nothing to follow, so the refused cases end here.
    if (c.pressesSpent == 0) return;
    f.game->RunFor(2.1);
    ASSERT_TRUE(buttons->findObject) << "the arrow follows once it has stood 2 s";
    // Once following, the arrow keeps the offset PositionFleche from the character, wherever the
    // character has run to.
    const glm::vec3 over = f.hero->transform.position() + buttons->PositionFleche;
    EXPECT_NEAR(glm::distance(buttons->Fleches->transform.position(), over), 0.0f, 1e-3f);
}

// The last case has both targets, so the empty stock alone must stop the press.
const std::vector<FinderCase> kFinders = {
    {"starTarget", true, true, 3, 1},
    {"flagWhenNoStar", false, true, 3, 1},
    {"noTargetSpendsNothing", false, false, 3, 0},
    {"emptyStock", true, true, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Buttons, Finder, ::testing::ValuesIn(kFinders),
                         [](const auto& i) { return std::string(i.param.name); });

// Losing the target must clear both findObject and the arrow, otherwise the next press would count
// as a second arrow and spend nothing.
TEST_F(Buttons, FinderArrowGoesWithItsTargetAndAnotherMayBeUsed) {
    sk::GameObject* star = f.World().CreateObject("Star");
    star->tag = "Stars";
    buttons->FindObject(nullptr);
    f.game->RunFor(2.1);
    ASSERT_TRUE(buttons->findObject);
    f.World().Destroy(star);
    f.game->RunFrames(2);
    EXPECT_FALSE(buttons->findObject);
    EXPECT_FALSE(buttons->Fleches);
    const int stock = f.State().Finder;
    buttons->FindObject(nullptr);   // the flag now
    EXPECT_EQ(f.State().Finder, stock - 1);
}

struct GaugeCase {
    const char* name;
    float gauge;
    int throws;
    float left;
};

class Gauge : public Buttons, public ::testing::WithParamInterface<GaugeCase> {};

// A throw costs 0.45 and needs strictly more than that. From 1.0 the gauge goes to 0.55, then
// 0.10, and the third try is refused. No frame runs between tries, so no refill blurs the result.
TEST_P(Gauge, AThrowNeedsMoreThanItsCost) {
    const GaugeCase& c = GetParam();
    ASSERT_TRUE(buttons->jaugePierre);
    buttons->jaugePierre->SetValue(c.gauge);
    int throws = 0;
    for (int i = 0; i < 3; ++i) {
        const float before = buttons->jaugePierre->value();
        buttons->LancerPierre(nullptr);
        // A drop in the gauge is the sign that a throw went through, since a refused one leaves it
        // unchanged.
        if (buttons->jaugePierre->value() < before) ++throws;
    }
    EXPECT_EQ(throws, c.throws);
    EXPECT_NEAR(buttons->jaugePierre->value(), c.left, 1e-5f);
}

const std::vector<GaugeCase> kGauges = {
    {"half", 0.5f, 1, 0.05f},
    {"exactlyTheCost", 0.45f, 0, 0.45f},
    {"full", 1.0f, 2, 0.1f},
};
INSTANTIATE_TEST_SUITE_P(Buttons, Gauge, ::testing::ValuesIn(kGauges),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Buttons, GaugeRefillsAndChimesOnceWhenFull) {
    buttons->jaugePierre->SetValue(0.0f);
    f.game->RunFor(buttons->tempsRecharge / 2.0);
    EXPECT_NEAR(buttons->jaugePierre->value(), 0.5f, 0.02f);
    EXPECT_FALSE(buttons->jaugePlein);
    f.game->RunFor(buttons->tempsRecharge / 2.0 + 0.1);
    EXPECT_FLOAT_EQ(buttons->jaugePierre->value(), 1.0f);
    EXPECT_TRUE(buttons->jaugePlein);
}

struct HoldCase {
    const char* name;
    // Seconds between finger down and finger up.
    float held;
    int slides;
};

class HoldToSlide : public Buttons, public ::testing::WithParamInterface<HoldCase> {};

// Requests are counted as a difference from the starting count. The half second after the release
// would expose a slide that came late or a second time.
TEST_P(HoldToSlide, LongPressSlidesOnce) {
    EventButton* slide = f.World().FindObjectOfType<EventButton>(true);
    ASSERT_NE(slide, nullptr);
    const int before = buttons->slideRequests();
    sk::PointerEvent e;
    slide->OnPointerDown(e);
    f.game->RunFor(GetParam().held);
    slide->OnPointerUp(e);
    f.game->RunFor(0.5);
    EXPECT_EQ(buttons->slideRequests() - before, GetParam().slides);
}

// The first two rows bracket the threshold between 0.2 and 0.3 s, and the third shows that holding
// on does not repeat the slide.
const std::vector<HoldCase> kHolds = {
    {"shortPress", 0.2f, 0},
    {"longPress", 0.3f, 1},
    {"fingerStaysDown", 2.0f, 1},
};
INSTANTIATE_TEST_SUITE_P(Buttons, HoldToSlide, ::testing::ValuesIn(kHolds),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace skarvel::test
