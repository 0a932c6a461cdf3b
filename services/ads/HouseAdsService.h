#pragma once
// The advertising stand-in: our own "house ads" shown as in-game overlays. The banner is a strip
// at the bottom of the screen; an interstitial is a full-screen panel with a "Close" button (the
// closed callback runs when it is pressed); a rewarded video is a full-screen panel that counts
// `videoSeconds` down and then reports completed, or reports not completed when its "Close"
// button is pressed first. What is on offer follows the AdsMode. The overlays are a model
// (HouseAdOverlay) that the UI draws; the countdown runs on wall time (the game is often paused
// under an ad), advanced at the end of every frame once attached to a world.
//
// A show that cannot succeed (nothing available, another ad up) answers at once with the no-ad
// result (closed with an empty network name, or not completed), so a caller that skipped the
// availability test is never left waiting.

#include <functional>
#include <string>

#include "services/ads/AdsMode.h"
#include "services/ads/AdvertisingService.h"

namespace sk {
class World;
}

namespace skarvel {

// What the player sees of the house ads.
struct HouseAdOverlay {
    enum class Kind { None, Interstitial, RewardedVideo };
    Kind kind = Kind::None;
    std::string title;        // the panel's headline
    std::string button;       // its button: "Close"
    float secondsLeft = 0;    // rewarded video: countdown to the reward
    // "Reward in 4 s" while a video counts down, else "".
    std::string CountdownText() const;
};

class HouseAdsService : public AdvertisingService {
public:
    explicit HouseAdsService(AdsMode mode = AdsMode::Always);
    ~HouseAdsService() override;

    // Hooks the countdown to `world`'s frame loop and makes the service the world's ads package.
    void Attach(sk::World& world);
    void SetMode(AdsMode mode) { mode_ = mode; }
    AdsMode mode() const { return mode_; }
    float videoSeconds = 5.0f;   // rewarded video length (wall seconds)

    bool IsBannerOnScreen() const override { return banner_; }
    void ShowBanner(BannerPosition position = BannerPosition::Bottom,
                    BannerType type = BannerType::SmartBanner) override;
    void HideBanner() override;
    bool IsInterstitialAvailable() const override;
    void ShowInterstitial(std::function<void(const std::string&)> closed) override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(std::function<void(bool)> completed) override;

    const HouseAdOverlay& overlay() const { return overlay_; }
    const std::string& bannerText() const { return bannerText_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    // The overlay's button (the UI, the autopilot and tests press it): closes the interstitial,
    // or ends the video early (not completed).
    void PressClose();
    // Advances the video countdown by `seconds` of wall time (the world does it each frame).
    void Advance(double seconds);

    // The network name passed to the closed callback.
    static constexpr const char* kNetworkName = "HouseAds";

private:
    void FinishVideo(bool completed);

    AdsMode mode_;
    sk::World* world_ = nullptr;
    bool banner_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    std::string bannerText_;
    HouseAdOverlay overlay_;
    unsigned shown_ = 0;   // interstitials shown, to vary the message
    std::function<void(const std::string&)> closed_;
    std::function<void(bool)> completed_;
};

// The house ads attached to `world`, or null (none attached, or already gone).
HouseAdsService* HouseAdsOf(const sk::World& world);

}  // namespace skarvel
