#pragma once
// The advertising package as the game uses it: one shared instance (world.Get<AdvertisingService>())
// with a banner, interstitials the player closes and rewarded videos paid when watched to the
// end. The game never loads or configures ads: it asks whether one is ready, shows it and goes on
// in the callback. Every caller tests availability first; a show that never calls back leaves its
// caller waiting.

#include <functional>
#include <string>

namespace sk {
class World;
}

namespace skarvel {

enum class BannerPosition { Bottom, Top };
enum class BannerType { SmartBanner, Banner };

class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;

    // True while a banner is visible.
    virtual bool IsBannerOnScreen() const = 0;
    // Shows a banner; IsBannerOnScreen answers true afterwards.
    virtual void ShowBanner(BannerPosition position = BannerPosition::Bottom,
                            BannerType type = BannerType::SmartBanner) = 0;
    virtual void HideBanner() = 0;

    // True only when ShowInterstitial will succeed at once.
    virtual bool IsInterstitialAvailable() const = 0;
    // `closed` runs once, after the ad is closed, with the serving network's name (callers ignore it).
    virtual void ShowInterstitial(std::function<void(const std::string&)> closed) = 0;

    // True only when ShowRewardedVideo will succeed at once.
    virtual bool IsRewardedVideoAvailable() const = 0;
    // `completed` runs once, when the video ends: true means watched to the end.
    virtual void ShowRewardedVideo(std::function<void(bool)> completed) = 0;
};

// The world's advertising package, or null.
AdvertisingService* Ads(const sk::World& world);

}  // namespace skarvel
