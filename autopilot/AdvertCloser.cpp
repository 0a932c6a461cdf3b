/*
 * Waits across Update calls until a house advert has been on screen for half a second, then
 * presses its close button.
 */
#include "autopilot/AdvertCloser.h"

#include "services/ads/HouseAdsService.h"

namespace skarvel {
namespace {
constexpr double kAdvertRead = 0.5;   // seconds an advert stays before it is closed
}

void AdvertCloser::Update(const sk::World& world, double now) {
    HouseAdsService* ads = HouseAdsOf(world);
    if (!ads || ads->overlay().kind == HouseAdOverlay::Kind::None) {
        since_ = -1.0;
        return;
    }
    if (since_ < 0.0) since_ = now;
    if (now - since_ >= kAdvertRead) {
        ads->PressClose();
        // Gives an advert that follows directly its own full wait.
        since_ = -1.0;
    }
}

} // namespace skarvel
