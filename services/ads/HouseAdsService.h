#pragma once
// The advertising stand-in: our own "house ads" shown as in-game overlays. A banner is a strip at
// the bottom of the screen; an interstitial is a full-screen panel with a "Close" button (the
// closed callback runs when it is pressed); a rewarded video is a full-screen panel that counts
// down `videoSeconds` and then reports completed, or reports not completed when its "Skip" button
// is pressed first. What is available follows the AdsMode. Overlays live on a canvas object
// "HouseAds" that survives scene loads.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "services/ads/AdsMode.h"
#include "services/ads/AdvertisingService.h"

namespace sk {
class GameObject;
class World;
}  // namespace sk

namespace skarvel {

class HouseAdsService : public AdvertisingService {
public:
    explicit HouseAdsService(AdsMode mode = AdsMode::Always);

    // Overlays are built in this world (call once, after the data layer is installed).
    void Attach(sk::World& world);
    void SetMode(AdsMode mode) { mode_ = mode; }
    AdsMode mode() const { return mode_; }
    float videoSeconds = 5.0f;   // rewarded video length (unscaled seconds)

    bool IsBannerOnScreen() const override;
    void ShowBanner(BannerPosition position, BannerType type) override;
    void HideBanner() override;
    bool IsInterstitialAvailable() const override;
    void ShowInterstitial(std::function<void(const std::string&)> closed) override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(std::function<void(bool)> completed) override;

    // The overlay being shown ("HouseAdInterstitial", "HouseAdVideo"), or null.
    sk::GameObject* overlay() const;
    // What the player can do on the overlay (the buttons call these; tests and the autopilot may too).
    void CloseInterstitial();
    void SkipVideo();

    // The network name passed to the closed callback.
    static constexpr const char* kNetworkName = "HouseAds";

private:
    friend class HouseAdOverlay;
    sk::GameObject* Root();
    sk::GameObject* BuildOverlay(const std::string& name, const std::string& title, const std::string& button);
    void FinishVideo(bool completed);

    sk::World* world_ = nullptr;
    AdsMode mode_;
    sk::Ref<sk::GameObject> root_;
    sk::Ref<sk::GameObject> banner_;
    sk::Ref<sk::GameObject> overlay_;
    std::function<void(const std::string&)> closed_;
    std::function<void(bool)> completed_;
};

}  // namespace skarvel
