/*
 * Looks up the advertising package provided to a world.
 */
#include "services/ads/AdvertisingService.h"

#include "engine/core/World.h"

namespace skarvel {

AdvertisingService* Ads(const sk::World& world) { return world.Get<AdvertisingService>(); }

}  // namespace skarvel
