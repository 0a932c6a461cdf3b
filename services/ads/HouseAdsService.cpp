/*
 * Plays house ads by keeping one overlay and the callback that belongs to it. A show fills the
 * overlay and stores the callback; PressClose, or Advance once the countdown runs out, empties the
 * overlay and then calls back. While the overlay is filled both ad kinds are unavailable, so one
 * ad is up at a time. Attach ties the service to a world through a small system that passes on
 * each frame's unscaled time.
 */
#include "services/ads/HouseAdsService.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#if defined(SKARVEL_SERVICES_UI)
#include "services/ui/HouseAdsView.h"
#endif

namespace skarvel {

namespace {

// Runs the video countdown at the end of each frame, on the frame's wall time.
class HouseAdsClock : public sk::WorldSystem {
public:
    explicit HouseAdsClock(HouseAdsService* ads) : ads_(ads) {}
    void EndFrame(sk::World& world) override {
        if (ads_) ads_->Advance(world.time().unscaledDeltaTime);
    }
    // Set to null when the service it points to is destroyed; EndFrame then does nothing.
    HouseAdsService* ads_;
};

}  // namespace

std::string HouseAdOverlay::CountdownText() const {
    if (kind != Kind::RewardedVideo) return "";
    // Rounds up, so 3.2 seconds left reads 4 and 0 shows only when no time is left.
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)))) + " s";
}

HouseAdsService::HouseAdsService(AdsMode mode) : mode_(mode) {}

HouseAdsService::~HouseAdsService() {
    // Unhooks the clock only if it still points here, as another service may have been attached
    // since. The world must still exist at this point.
    if (world_)
        if (auto* clock = world_->GetSystem<HouseAdsClock>(); clock && clock->ads_ == this) clock->ads_ = nullptr;
}

void HouseAdsService::Attach(sk::World& world) {
    world_ = &world;
    // Reuses the world's clock, so attaching another service redirects it instead of adding a
    // second countdown.
    if (auto* clock = world.GetSystem<HouseAdsClock>()) clock->ads_ = this;
    else world.AddSystem<HouseAdsClock>(this);
    world.Provide<AdvertisingService>(this);
#if defined(SKARVEL_SERVICES_UI)
    HouseAdsView::Build(world);
#endif
}

HouseAdsService* HouseAdsOf(const sk::World& world) {
    auto* clock = world.GetSystem<HouseAdsClock>();
    return clock ? clock->ads_ : nullptr;
}

void HouseAdsService::ShowBanner(BannerPosition position, BannerType) {
    if (mode_ == AdsMode::Never) return;
    banner_ = true;
    bannerPosition_ = position;
    bannerText_ = "Skarvel: race your friends online!";
}

void HouseAdsService::HideBanner() {
    banner_ = false;
    bannerText_.clear();
}

bool HouseAdsService::IsInterstitialAvailable() const {
    return (mode_ == AdsMode::Always || mode_ == AdsMode::Interstitial) && overlay_.kind == HouseAdOverlay::Kind::None;
}

bool HouseAdsService::IsRewardedVideoAvailable() const {
    return (mode_ == AdsMode::Always || mode_ == AdsMode::Rewarded) && overlay_.kind == HouseAdOverlay::Kind::None;
}

void HouseAdsService::ShowInterstitial(std::function<void(const std::string&)> closed) {
    if (!IsInterstitialAvailable()) {
        if (closed) closed("");
        return;
    }
    // Our own messages, in turn.
    static const char* const kMessages[] = {"New floors are waiting for you!", "Race your friends online!",
                                            "Three stars on every level? Show them!"};
    // The running count picks the text by remainder: shows 0, 1, 2 and 3 use messages 0, 1, 2 and
    // 0.
    overlay_ = {HouseAdOverlay::Kind::Interstitial, kMessages[shown_++ % std::size(kMessages)], "Close", 0.0f};
    closed_ = std::move(closed);
}

void HouseAdsService::ShowRewardedVideo(std::function<void(bool)> completed) {
    if (!IsRewardedVideoAvailable()) {
        if (completed) completed(false);
        return;
    }
    overlay_ = {HouseAdOverlay::Kind::RewardedVideo, "Watch to the end for your reward", "Close", videoSeconds};
    completed_ = std::move(completed);
    // With no length to count down, the callback runs before this call returns.
    if (videoSeconds <= 0.0f) FinishVideo(true);
}

void HouseAdsService::PressClose() {
    switch (overlay_.kind) {
        case HouseAdOverlay::Kind::Interstitial: {
            // Emptied before the callback, so that an ad can be available again from inside it.
            overlay_ = {};
            auto cb = std::exchange(closed_, nullptr);   // taken first: the callback may show another ad
            if (cb) cb(kNetworkName);
            break;
        }
        case HouseAdOverlay::Kind::RewardedVideo: FinishVideo(false); break;
        case HouseAdOverlay::Kind::None: break;
    }
}

void HouseAdsService::Advance(double seconds) {
    if (overlay_.kind != HouseAdOverlay::Kind::RewardedVideo || seconds <= 0.0) return;
    overlay_.secondsLeft -= static_cast<float>(seconds);
    if (overlay_.secondsLeft <= 0.0f) FinishVideo(true);
}

// The common end of a countdown that ran out, a close and a zero-length video. Overlay and
// callback are both cleared before the call, since the callback may start the next video and store
// its own.
void HouseAdsService::FinishVideo(bool completed) {
    overlay_ = {};
    auto cb = std::exchange(completed_, nullptr);
    if (cb) cb(completed);
}

}  // namespace skarvel
