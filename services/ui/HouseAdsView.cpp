/*
 * Builds one canvas with the ad banner and the full-screen ad panel, and copies the ad service's
 * state onto them every frame. The Close button and the back key do not touch the widgets: they
 * call PressClose on the service, and the next Refresh shows the result. The service is looked up
 * at each use, and while there is none both parts stay hidden.
 */
#include "services/ui/HouseAdsView.h"

#include "engine/ui/BackAction.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ads/HouseAdsService.h"
#include "services/ui/OverlayWidgets.h"

namespace skarvel {

// The canvas outlives scene loads, so a call from a later scene must return the existing view;
// building again would stack a second set of ads on the first.
HouseAdsView& HouseAdsView::Build(sk::World& world) {
    if (auto* existing = world.FindObjectOfType<HouseAdsView>(true)) return *existing;
    sk::GameObject* root = OverlayWidgets::Canvas(world, "HouseAds", kSortingOrder);
    world.DontDestroyOnLoad(root);
    auto* view = root->AddComponent<HouseAdsView>();

    sk::Image* strip = OverlayWidgets::BottomStrip(*root, "Banner", 80.0f, {0.08f, 0.16f, 0.38f, 0.95f});
    view->banner.Reset(&strip->gameObject());
    view->bannerText.Reset(OverlayWidgets::Label(strip->gameObject(), "Text", {0, 0}, {0, 0}, "", 28));

    // The panel covers the screen so nothing behind it takes the player's taps.
    sk::Image* back = OverlayWidgets::Panel(*root, "Panel", {0, 0}, {0, 0}, {0.02f, 0.02f, 0.06f, 0.92f});
    sk::GameObject& p = back->gameObject();
    view->panel.Reset(&p);
    OverlayWidgets::Label(p, "Brand", {0, 230}, {600, 50}, "House Ad", 26, {1.0f, 0.8f, 0.2f, 1.0f});
    view->title.Reset(OverlayWidgets::Label(p, "Title", {0, 110}, {1100, 90}, "", 46));
    view->countdown.Reset(OverlayWidgets::Label(p, "Countdown", {0, 0}, {700, 60}, "", 34));
    view->closeButton.Reset(OverlayWidgets::Button(p, "Close", {0, -170}, {280, 84}, "Close", {0.9f, 0.45f, 0.1f, 1.0f}));
    // The listeners keep this plain pointer, so the world must outlive them; the view is itself
    // one of its objects.
    sk::World* w = &world;
    view->closeButton->onClick.AddListener([w] {
        if (auto* ads = HouseAdsOf(*w)) ads->PressClose();
    });
    // The back key is its Close button (a video closed early pays nothing, as with the button).
    p.AddComponent<sk::BackAction>()->onBack.AddListener([w] {
        if (auto* ads = HouseAdsOf(*w)) ads->PressClose();
    });
    view->Refresh();
    return *view;
}

void HouseAdsView::LateUpdate() { Refresh(); }

void HouseAdsView::Refresh() {
    const HouseAdsService* ads = HouseAdsOf(world());
    const bool bannerOn = ads && ads->IsBannerOnScreen();
    if (banner && banner->activeSelf() != bannerOn) banner->SetActive(bannerOn);
    if (bannerText && ads) bannerText->text = ads->bannerText();
    if (bannerOn)
        if (auto* rect = banner->GetComponent<sk::RectTransform>()) {
            // Anchors and pivot move to the same edge, so the strip lies inside the screen: at 1
            // its upper side meets the top, at 0 its lower side meets the bottom. Its height is
            // left as built.
            const float edge = ads->bannerPosition() == BannerPosition::Top ? 1.0f : 0.0f;
            rect->anchorMin = {0.0f, edge};
            rect->anchorMax = {1.0f, edge};
            rect->pivot = {0.5f, edge};
        }
    const bool panelOn = ads && ads->overlay().kind != HouseAdOverlay::Kind::None;
    if (panel && panel->activeSelf() != panelOn) panel->SetActive(panelOn);
    // Past this point the service exists, since panelOn requires it. A hidden panel keeps its old
    // texts until the next ad replaces them.
    if (!panelOn) return;
    if (title) title->text = ads->overlay().title;
    if (countdown) countdown->text = ads->overlay().CountdownText();
}

}  // namespace skarvel
