#pragma once
// What the player sees of the house ads: the banner strip at the bottom and the full-screen
// interstitial or rewarded-video panel with its countdown and "Close" button, on a canvas above
// every game screen that survives scene loads. It mirrors the HouseAdsService model every frame.

#include "engine/core/Component.h"

namespace sk {
class Button;
class GameObject;
class Text;
class World;
}  // namespace sk

namespace skarvel {

class HouseAdsView : public sk::Component {
public:
    static constexpr int kSortingOrder = 1000;

    // The view of `world` (the canvas object "HouseAds"), built once.
    static HouseAdsView& Build(sk::World& world);

    sk::Ref<sk::GameObject> banner;
    sk::Ref<sk::Text> bannerText;
    sk::Ref<sk::GameObject> panel;
    sk::Ref<sk::Text> title;
    sk::Ref<sk::Text> countdown;
    sk::Ref<sk::Button> closeButton;

    // Mirrors the model now (also done in LateUpdate).
    void Refresh();
    void LateUpdate() override;
};

}  // namespace skarvel
