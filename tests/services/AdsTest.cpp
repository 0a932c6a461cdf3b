// The house ads: what each mode offers, the interstitial's close button, the rewarded video's
// countdown on wall time (also while the game is paused), answers that come exactly once, and the
// choice of mode from the flag and the setting.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "services/ads/HouseAdsService.h"
#include "services/ads/ScriptedAds.h"

namespace skarvel {
namespace {

// Drives the ad services through shows, closes and passing time, and checks what is on screen and
// what each callback is told. A HouseAdsService with no world is enough where the answer is
// immediate; the countdown tests attach it to a world and move time on with RunFor. The overlay is
// the state they read back: its kind returns to None once an ad is over. The later tests cover how
// the mode is chosen from flag and setting, and the scripted service that answers on request.
struct ModeCase {
    const char* name;
    AdsMode mode;
    bool banner, interstitial, video;
};

class Availability : public ::testing::TestWithParam<ModeCase> {};

TEST_P(Availability, FollowsTheMode) {
    HouseAdsService ads(GetParam().mode);
    EXPECT_EQ(ads.IsInterstitialAvailable(), GetParam().interstitial);
    EXPECT_EQ(ads.IsRewardedVideoAvailable(), GetParam().video);
    // Asked for in each mode, also where none is offered: the call is then harmless and no banner
    // appears.
    ads.ShowBanner();
    EXPECT_EQ(ads.IsBannerOnScreen(), GetParam().banner);
    ads.HideBanner();
    EXPECT_FALSE(ads.IsBannerOnScreen());
}

// The two single-kind modes keep the banner and differ only in which full-screen ad they offer.
const std::vector<ModeCase> kModes = {
    {"always", AdsMode::Always, true, true, true},
    {"never", AdsMode::Never, false, false, false},
    {"interstitial", AdsMode::Interstitial, true, true, false},
    {"rewarded", AdsMode::Rewarded, true, false, true},
};
INSTANTIATE_TEST_SUITE_P(HouseAds, Availability, ::testing::ValuesIn(kModes),
                         [](auto& i) { return std::string(i.param.name); });

// The world is declared first so that it outlives the service attached to it. Attaching is also
// what lets Ads(world) find the service.
struct AdsWorld {
    sk::World world;
    HouseAdsService ads;
    AdsWorld() { ads.Attach(world); }
};

TEST(HouseAds, InterstitialStaysUntilClosedThenCallsBackOnceWithItsNetwork) {
    AdsWorld w;
    std::vector<std::string> closed;
    ASSERT_EQ(Ads(w.world), &w.ads);
    w.ads.ShowInterstitial([&](const std::string& network) { closed.push_back(network); });
    // Half a minute without a press shows that an interstitial has no timer of its own and ends
    // only by its button.
    w.world.RunFor(30.0);
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(w.ads.overlay().kind, HouseAdOverlay::Kind::Interstitial);
    EXPECT_EQ(w.ads.overlay().button, "Close");
    EXPECT_FALSE(w.ads.IsInterstitialAvailable());   // one ad at a time
    w.ads.PressClose();
    // The second press finds no ad on screen and must not call back again; closed is compared with
    // a list of exactly one name.
    w.ads.PressClose();
    EXPECT_EQ(closed, std::vector<std::string>{HouseAdsService::kNetworkName});
    EXPECT_EQ(w.ads.overlay().kind, HouseAdOverlay::Kind::None);
    EXPECT_TRUE(w.ads.IsInterstitialAvailable());
}

struct VideoCase {
    const char* name;
    float timeScale;
    double watchSeconds;   // wall time before the player closes it (or < 0: never)
    // Dereferenced without a check in the test, so each row has to set it.
    std::optional<bool> result;
};

class RewardedVideo : public ::testing::TestWithParam<VideoCase> {};

TEST_P(RewardedVideo, CountsDownOnWallTimeAndReportsOnce) {
    AdsWorld w;
    w.ads.videoSeconds = 5.0f;
    // A scale of 0 stops game time, yet the 5 s countdown must still run out within the 6 s below.
    w.world.time().SetTimeScale(GetParam().timeScale);
    std::vector<bool> results;
    w.ads.ShowRewardedVideo([&](bool completed) { results.push_back(completed); });
    EXPECT_EQ(w.ads.overlay().CountdownText(), "Reward in 5 s");
    if (GetParam().watchSeconds >= 0) {
        w.world.RunFor(GetParam().watchSeconds);
        w.ads.PressClose();
    }
    // For a video closed at 2 s this runs on to 8 s, past the 5 s at which it would have ended, so
    // a second answer would show up in results.
    w.world.RunFor(6.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], *GetParam().result);
    EXPECT_EQ(w.ads.overlay().kind, HouseAdOverlay::Kind::None);
}

const std::vector<VideoCase> kVideos = {
    {"watchedToTheEnd", 1.0f, -1.0, true},
    {"watchedWhileTheGameIsPaused", 0.0f, -1.0, true},
    {"closedEarly", 1.0f, 2.0, false},
};
INSTANTIATE_TEST_SUITE_P(HouseAds, RewardedVideo, ::testing::ValuesIn(kVideos),
                         [](auto& i) { return std::string(i.param.name); });

TEST(HouseAds, VideoCountdownTextFollowsTheTimeLeft) {
    AdsWorld w;
    w.ads.videoSeconds = 5.0f;
    // A show without a callback is allowed, and its countdown runs all the same.
    w.ads.ShowRewardedVideo(nullptr);
    w.world.RunFor(1.5);
    // 5 - 1.5 leaves 3.5 s, shown as 4: the part second is not cut off.
    EXPECT_EQ(w.ads.overlay().CountdownText(), "Reward in 4 s");
}

TEST(HouseAds, AShowThatCannotSucceedAnswersAtOnceWithTheNoAdResult) {
    HouseAdsService ads(AdsMode::Never);
    std::optional<bool> video;
    std::optional<std::string> network;
    ads.ShowRewardedVideo([&](bool c) { video = c; });
    ads.ShowInterstitial([&](const std::string& n) { network = n; });
    // An optional without a value does not equal false, so this also fails when the callback never
    // ran. No time is run in between, so the answer has to come from inside the show call.
    EXPECT_EQ(video, false);
    EXPECT_EQ(network, "");
    EXPECT_EQ(ads.overlay().kind, HouseAdOverlay::Kind::None);
}

TEST(HouseAds, ACallbackMayShowTheNextAd) {
    AdsWorld w;
    w.ads.videoSeconds = 1.0f;
    int videos = 0;
    // The video is asked for from inside PressClose. As only one ad shows at a time, the service
    // must have let go of the interstitial before it calls back, and must not clear the overlay
    // afterwards, or the video would be lost.
    w.ads.ShowInterstitial([&](const std::string&) {
        w.ads.ShowRewardedVideo([&](bool c) { videos += c ? 1 : 0; });
    });
    w.ads.PressClose();
    EXPECT_EQ(w.ads.overlay().kind, HouseAdOverlay::Kind::RewardedVideo);
    w.world.RunFor(1.5);
    EXPECT_EQ(videos, 1);
}

struct ResolveCase {
    const char* name;
    std::optional<AdsMode> flag;
    const char* setting;   // null: no setting
    AdsMode expected;
};

class ResolveMode : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveMode, FlagThenSettingThenNoInterstitials) {
    sk::SettingsStore store;
    store.OpenInMemory();
    // A null setting leaves the key unwritten, which keeps "no setting" apart from a text that
    // names no mode.
    if (GetParam().setting) store.SetString("AdsMode", GetParam().setting);
    EXPECT_EQ(ResolveAdsMode(GetParam().flag, &store), GetParam().expected);
    if (GetParam().setting) {
        // Resolving only reads: the stored text stays even when the flag overrules it or it names
        // no mode.
        EXPECT_EQ(store.GetString("AdsMode"), GetParam().setting);   // untouched
    }
}

// Without a flag or a usable setting the result is Rewarded, the mode that offers videos but no
// interstitials.
const std::vector<ResolveCase> kResolve = {
    {"nothing", std::nullopt, nullptr, AdsMode::Rewarded},
    {"setting", std::nullopt, "never", AdsMode::Never},
    {"flagWins", AdsMode::Rewarded, "never", AdsMode::Rewarded},
    {"badSettingIgnored", std::nullopt, "sometimes", AdsMode::Rewarded},
    {"turnedOnInSettings", std::nullopt, "always", AdsMode::Always},
};
INSTANTIATE_TEST_SUITE_P(AdsMode, ResolveMode, ::testing::ValuesIn(kResolve),
                         [](auto& i) { return std::string(i.param.name); });

TEST(AdsMode, NamesRoundTripAndUnknownTextIsRefused) {
    for (AdsMode m : {AdsMode::Always, AdsMode::Never, AdsMode::Interstitial, AdsMode::Rewarded})
        EXPECT_EQ(ParseAdsMode(AdsModeName(m)), m);
    // Names are matched with their case, so the capital makes this one unknown.
    EXPECT_EQ(ParseAdsMode("Always"), std::nullopt);
    EXPECT_EQ(ParseAdsMode(""), std::nullopt);
}

TEST(ScriptedAds, RecordsShowsAndAnswersOnceWhenTold) {
    ScriptedAds ads;
    ads.rewardedAvailable = true;
    int answers = 0;
    bool last = true;
    ads.ShowRewardedVideo([&](bool c) {
        ++answers;
        last = c;
    });
    EXPECT_TRUE(ads.waiting());
    ads.FinishVideo(false);
    // The video was already answered with false, so this call must change neither the count nor
    // last. As last starts out true, finding it false shows that the first answer arrived.
    ads.FinishVideo(true);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(last);
    // From here a show answers before it returns, so the count reaches 2 with no finishing call.
    ads.autoAnswer = true;
    ads.ShowInterstitial([&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowRewardedVideo", "ShowInterstitial"}));
}

}  // namespace
}  // namespace skarvel
