// Reward offers: the menu's attempt offer, the booster offers of a single-player level, the share
// offer, the popup's countdown, and what each grant gives.

#include <gtest/gtest.h>


#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/Menu.h"
#include "player/PlayFixture.h"
#include "progression/GestionReward.h"
#include "progression/RewardPopup.h"
#include "services/social/OfflineSocialClient.h"

namespace skarvel::test {
namespace {

// Follows reward offers from the moment they are made to the stock they change. Menu tests start
// from a player without attempts, and level tests from a launched level with a video available. An
// offer is raised through the menu, the buttons, the manager or GestionReward directly, and its
// popup is read from lastPopup. The scripted ad service or the offline social client then supplies
// the answer, and the checks cover the grant, the popup's end and the flags that hold back a
// second offer.
class MenuOffer : public ::testing::Test {
protected:
    void SetUp() override {
        game.RunFrames(1);
        reward = game.World().FindObjectOfType<GestionReward>(true);
        ASSERT_NE(reward, nullptr);
        menu = game.World().FindObjectOfType<Menu>(true);
    }
    // Static because the game member is built from these options before the fixture's own set-up
    // runs.
    static HeadlessOptions Player() {
        HeadlessOptions o;
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 0}};
        return o;
    }
    HeadlessGame game{Player()};
    GestionReward* reward = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuOffer, NoAttemptsAndAVideoOffersOneAttemptOnce) {
    game.Ads().rewardedAvailable = true;
    game.State().nb_essai = 0;
    menu->CheckRewardLife();
    RewardPopup* popup = reward->lastPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TxtQuantite->text, "+1");
    EXPECT_EQ(popup->imgReward->sprite, reward->SpriteLife);
    EXPECT_TRUE(popup->AdContentReward->activeSelf());
    EXPECT_FALSE(popup->FbContentRewards->activeSelf());
    EXPECT_TRUE(menu->AdsSpawnned);
    // AdsSpawnned is set by now, so this call must leave the first popup in place.
    menu->CheckRewardLife();
    EXPECT_EQ(reward->lastPopup(), popup) << "one attempt offer at a time";
}

struct VideoCase {
    const char* name;
    bool watchedToTheEnd;
    int attempts;
};
class MenuVideo : public MenuOffer, public ::testing::WithParamInterface<VideoCase> {};

// Both answers remove the popup, but only a full viewing adds the attempt and clears AdsSpawnned.
// After an early close the flag stays set.
TEST_P(MenuVideo, TheAttemptIsGivenOnlyForAWatchedVideoAndThePopupGoesEitherWay) {
    game.Ads().rewardedAvailable = true;
    game.Ads().autoAnswer = GetParam().watchedToTheEnd;
    game.State().nb_essai = 0;
    menu->CheckRewardLife();
    // A Ref turns false when the popup is destroyed, so it can still be tested after the video.
    sk::Ref<RewardPopup> popup(reward->lastPopup());
    ASSERT_TRUE(popup);
    popup->SeeReward();
    game.RunFrames(2);
    EXPECT_FALSE(popup) << "the popup is gone";
    EXPECT_EQ(game.State().nb_essai, GetParam().attempts);
    EXPECT_EQ(menu->AdsSpawnned, GetParam().watchedToTheEnd ? false : true);
}
INSTANTIATE_TEST_SUITE_P(Rewards, MenuVideo,
                         ::testing::Values(VideoCase{"Watched", true, 1}, VideoCase{"ClosedEarly", false, 0}),
                         [](auto& i) { return i.param.name; });

// The label shows the remaining time rounded down. From 3.5 s, one frame leaves just under 3.5 and
// shows 3, 0.6 s more leaves about 2.9 and shows 2, and so on to 0. When the time runs out detruit
// is set first, and the object follows 2 s later.
TEST_F(MenuOffer, ThePopupCountsWholeSecondsDownThenGoes) {
    game.Ads().rewardedAvailable = true;
    menu->CheckRewardLife();
    sk::Ref<RewardPopup> popup(reward->lastPopup());
    ASSERT_TRUE(popup);
    popup->life = 3.5f;
    game.RunFrames(1);
    EXPECT_EQ(popup->txtLife->text, "3");
    game.RunFor(0.6);
    EXPECT_EQ(popup->txtLife->text, "2");
    game.RunFor(1.0);
    EXPECT_EQ(popup->txtLife->text, "1");
    game.RunFor(1.0);
    EXPECT_EQ(popup->txtLife->text, "0");
    game.RunFor(0.95);
    // The popup must still exist here, or reading detruit on the next line would go through an
    // empty reference.
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->detruit);
    game.RunFor(2.1);
    EXPECT_FALSE(popup) << "destroyed 2 s after closing";
}

TEST_F(MenuOffer, AVideoUnderWayKeepsThePopupPastItsTimeSoTheGrantIsNotLost) {
    game.Ads().rewardedAvailable = true;
    menu->CheckRewardLife();
    sk::Ref<RewardPopup> popup(reward->lastPopup());
    ASSERT_TRUE(popup);
    popup->life = 0.5f;
    popup->SeeReward();   // the scripted video waits for its answer
    // Twice the popup's remaining life passes while the video is unanswered. If the popup closed
    // now, the answer below would have no offer left to grant.
    game.RunFor(1.0);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->detruit);
    game.Ads().FinishVideo(true);
    game.RunFrames(1);
    EXPECT_EQ(game.State().nb_essai, 1);
}

// --- in a single-player level

class LevelOffer : public ::testing::Test {
protected:
    // The video is made available only after the level has launched, and from then on a press that
    // leaves the stock low can raise an offer.
    void SetUp() override {
        f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }));
        buttons = f.World().FindObjectOfType<ButtonEvent>(true);
        reward = f.World().FindObjectOfType<GestionReward>(true);
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(reward, nullptr) << "the reward manager stays with the game state";
        f.game->Ads().rewardedAvailable = true;
    }
    PlayLevelFixture f;
    ButtonEvent* buttons = nullptr;
    GestionReward* reward = nullptr;
};

TEST_F(LevelOffer, ATurboLeavingTwoOffersThreeMoreAndNoSecondPopup) {
    f.State().Turbo = 3;
    buttons->Turbo(nullptr);
    EXPECT_EQ(f.State().Turbo, 2);
    RewardPopup* popup = reward->lastPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TxtQuantite->text, "+3");
    EXPECT_EQ(reward->objetReward, "turbo");
    EXPECT_TRUE(f.manager->rewardPrefabSpawned);
    f.game->RunFor(1.0);
    // This press takes the stock from 2 to 1 while the popup is up, which is why the grant below
    // ends at 1 + 3 = 4.
    buttons->Turbo(nullptr);
    EXPECT_EQ(reward->lastPopup(), popup) << "no second offer while one is up";

    f.game->Ads().autoAnswer = true;
    popup->SeeReward();
    f.game->RunFrames(1);
    EXPECT_EQ(f.State().Turbo, 1 + 3);
    EXPECT_FALSE(f.manager->rewardPrefabSpawned);
    // The HUD label must follow the grant as well as the stock.
    EXPECT_EQ(f.manager->Boosters->TxtTurbo->text, "4");
}

// The watch button is pressed through the UI system rather than by calling SeeReward, so the popup
// must sit under a canvas with nothing in front of the button. The turbo press empties the stock
// from 1 to 0, and the video brings it to 3.
TEST_F(LevelOffer, TheOfferIsDrawnInTheHudAndItsWatchButtonAnswersAFinger) {
    f.State().Turbo = 1;
    buttons->Turbo(nullptr);
    sk::Ref<RewardPopup> popup(reward->lastPopup());
    ASSERT_TRUE(popup);
    EXPECT_NE(popup->GetComponentInParent<sk::Canvas>(), nullptr) << "the offer sits under a canvas";
    f.game->RunFor(0.5);
    sk::GameObject* watch = popup->transform().Find("Ad/Watch") ? &popup->transform().Find("Ad/Watch")->gameObject() : nullptr;
    ASSERT_NE(watch, nullptr);
    f.game->Ads().autoAnswer = true;
    ASSERT_TRUE(sk::UISystem::Of(f.World()).Click(*watch->GetComponent<sk::Button>())) << "nothing covers the button";
    f.game->RunFrames(2);
    EXPECT_EQ(f.State().Turbo, 0 + 3);
    EXPECT_FALSE(f.manager->rewardPrefabSpawned);
}

// The name doubles as the reward key passed to GestionReward, and the member pointer tells which
// stock that key must raise.
struct BoosterCase {
    const char* name;
    int GestionGame::*field;
    int amount;
};
class LevelGrant : public LevelOffer, public ::testing::WithParamInterface<BoosterCase> {};

// For the finder case, the finder stock rises by 2 while turbo and magnet keep their values.
TEST_P(LevelGrant, AWatchedVideoAddsTheOfferToItsBoosterOnly) {
    GestionGame& g = f.State();
    const int turbo = g.Turbo, magnet = g.Magnet, finder = g.Finder;
    // The amount is not an argument of the call below. It is read from this field, so it has to be
    // set first.
    reward->rewardQuantite = GetParam().amount;
    reward->BalanceRewardPopupOneP(sk::PictureRef{"bolt"}, f.manager->positionRewardPopup, GetParam().name, f.manager);
    ASSERT_NE(reward->lastPopup(), nullptr);
    EXPECT_EQ(reward->lastPopup()->imgReward->sprite.name, "bolt");
    // Hands over the result of a watched video directly, without going through the popup or the ad
    // service.
    reward->AfterViewAds(true);
    const int expectTurbo = turbo + (GetParam().field == &GestionGame::Turbo ? GetParam().amount : 0);
    const int expectMagnet = magnet + (GetParam().field == &GestionGame::Magnet ? GetParam().amount : 0);
    const int expectFinder = finder + (GetParam().field == &GestionGame::Finder ? GetParam().amount : 0);
    EXPECT_EQ(g.Turbo, expectTurbo);
    EXPECT_EQ(g.Magnet, expectMagnet);
    EXPECT_EQ(g.Finder, expectFinder);
    EXPECT_EQ(f.manager->Boosters->TxtManget->text, std::to_string(expectMagnet));
    EXPECT_EQ(f.manager->Boosters->TxtFind->text, std::to_string(expectFinder));
}
INSTANTIATE_TEST_SUITE_P(Rewards, LevelGrant,
                         ::testing::Values(BoosterCase{"turbo", &GestionGame::Turbo, 3},
                                           BoosterCase{"finder", &GestionGame::Finder, 2},
                                           BoosterCase{"magnet", &GestionGame::Magnet, 2}),
                         [](auto& i) { return std::string(i.param.name); });

struct ShareCase {
    const char* name;
    bool shared;
    int gain;
};
class LevelShare : public LevelOffer, public ::testing::WithParamInterface<ShareCase> {};

// One share raises all three boosters by the same gain, 2 or 0. The popup shows its share content
// in place of the ad content, and it goes away even when the share is cancelled.
TEST_P(LevelShare, AShareOfferGivesTwoOfEachBoosterOnlyWhenTheShareWentThrough) {
    GestionGame& g = f.State();
    const int turbo = g.Turbo, magnet = g.Magnet, finder = g.Finder;
    reward->BalanceRewardFB(f.manager->positionRewardPopup, f.manager);
    sk::Ref<RewardPopup> popup(reward->lastPopup());
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->isAdReward);
    EXPECT_FALSE(popup->AdContentReward->activeSelf());
    EXPECT_TRUE(popup->FbContentRewards->activeSelf());
    EXPECT_EQ(popup->txtFBTurbo->text, "+2");
    EXPECT_EQ(popup->txtFBMagnet->text, "+2");
    EXPECT_EQ(popup->txtFBFinder->text, "+2");
    EXPECT_TRUE(f.manager->rewardPrefabSpawned);

    popup->SeeReward();
    auto* social = f.World().FindObjectOfType<OfflineSocialClient>(true);
    // The share stays pending until the test answers it, so both outcomes can be played out.
    ASSERT_TRUE(social->sharePending());
    social->AnswerShare(GetParam().shared);
    f.game->RunFrames(2);
    EXPECT_FALSE(popup);
    EXPECT_EQ(g.Turbo, turbo + GetParam().gain);
    EXPECT_EQ(g.Magnet, magnet + GetParam().gain);
    EXPECT_EQ(g.Finder, finder + GetParam().gain);
}
INSTANTIATE_TEST_SUITE_P(Rewards, LevelShare,
                         ::testing::Values(ShareCase{"Shared", true, 2}, ShareCase{"Cancelled", false, 0}),
                         [](auto& i) { return i.param.name; });

// Without a login the first request opens the login and shows no popup. The offer is requested
// again after the login is answered, and it must then be a share offer, not an ad.
TEST_F(LevelOffer, TheLevelsShareOfferAsksForALoginFirstThenComes) {
    auto* social = f.World().FindObjectOfType<OfflineSocialClient>(true);
    ASSERT_NE(social, nullptr) << "the profile stays with the game state";
    f.manager->BalanceRewardFB();
    ASSERT_TRUE(social->loginPending());
    EXPECT_EQ(reward->lastPopup(), nullptr);
    social->AnswerLogin("Ada");
    f.manager->BalanceRewardFB();
    ASSERT_NE(reward->lastPopup(), nullptr);
    EXPECT_FALSE(reward->lastPopup()->isAdReward);
}

// The level's flag must be released as soon as the popup closes, not when the object is destroyed
// 2 s later. Otherwise the next offer would be held back during that time.
TEST_F(LevelOffer, AnOfferThatRunsOutFreesTheLevelForTheNextOne) {
    reward->rewardQuantite = 2;
    reward->BalanceRewardPopupOneP(sk::PictureRef{"magnet"}, f.manager->positionRewardPopup, "magnet", f.manager);
    sk::Ref<RewardPopup> popup(reward->lastPopup());
    ASSERT_TRUE(popup);
    popup->life = 0.2f;
    f.game->RunFor(0.5);
    EXPECT_TRUE(popup->detruit);
    EXPECT_FALSE(f.manager->rewardPrefabSpawned);
}

}  // namespace
}  // namespace skarvel::test
