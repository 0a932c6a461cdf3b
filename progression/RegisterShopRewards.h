#pragma once
// Registers the shop, the reward offers and calendar, the character choice, the settings screen
// and the social components with their serialized fields (idempotent).

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterShopRewardsComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
