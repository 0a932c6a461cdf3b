/*
 * Records each ad call and holds the callback of a show until CloseInterstitial or FinishVideo
 * answers it, or answers within the show when autoAnswer is set. Shows don't test the availability
 * flags.
 */
#include "services/ads/ScriptedAds.h"

#include <utility>

namespace skarvel {

void ScriptedAds::ShowBanner(BannerPosition, BannerType) {
    calls.push_back("ShowBanner");
    banner_ = true;
}

void ScriptedAds::HideBanner() {
    calls.push_back("HideBanner");
    banner_ = false;
}

void ScriptedAds::ShowInterstitial(std::function<void(const std::string&)> closed) {
    calls.push_back("ShowInterstitial");
    ++interstitialsShown;
    closed_ = std::move(closed);
    // Only being set matters here: an autoAnswer of false closes the interstitial too. The
    // callback must already be stored, as CloseInterstitial takes it from closed_.
    if (autoAnswer) CloseInterstitial();
}

void ScriptedAds::ShowRewardedVideo(std::function<void(bool)> completed) {
    calls.push_back("ShowRewardedVideo");
    ++videosShown;
    completed_ = std::move(completed);
    if (autoAnswer) FinishVideo(*autoAnswer);
}

void ScriptedAds::CloseInterstitial(const std::string& network) {
    // Taken out first: the callback may show the next ad.
    auto cb = std::exchange(closed_, nullptr);
    if (cb) cb(network);
}

void ScriptedAds::FinishVideo(bool watchedToTheEnd) {
    auto cb = std::exchange(completed_, nullptr);
    if (cb) cb(watchedToTheEnd);
}

}  // namespace skarvel
