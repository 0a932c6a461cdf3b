#pragma once
// The advertising package of tests: availability is set by the test, every show is recorded, and
// the callback runs when the test says so (or at once with autoAnswer).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/AdvertisingService.h"

namespace skarvel {

class ScriptedAds : public AdvertisingService {
public:
    bool interstitialAvailable = false;
    bool rewardedAvailable = false;
    // When set, a show answers at once: interstitials close, videos report this value.
    std::optional<bool> autoAnswer;

    // Every call, in order: "ShowBanner", "HideBanner", "ShowInterstitial", "ShowRewardedVideo".
    std::vector<std::string> calls;
    int interstitialsShown = 0;
    int videosShown = 0;

    bool IsBannerOnScreen() const override { return banner_; }
    void ShowBanner(BannerPosition, BannerType) override;
    void HideBanner() override;
    bool IsInterstitialAvailable() const override { return interstitialAvailable; }
    void ShowInterstitial(std::function<void(const std::string&)> closed) override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo(std::function<void(bool)> completed) override;

    // A show is waiting for its answer.
    bool waiting() const { return static_cast<bool>(closed_) || static_cast<bool>(completed_); }
    // Answers the waiting interstitial (its closed callback runs once).
    void CloseInterstitial(const std::string& network = "Scripted");
    // Answers the waiting video.
    void FinishVideo(bool watchedToTheEnd);

private:
    bool banner_ = false;
    std::function<void(const std::string&)> closed_;
    std::function<void(bool)> completed_;
};

}  // namespace skarvel
