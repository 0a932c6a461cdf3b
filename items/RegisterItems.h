#pragma once
// Registers the pickups and the bonus manager with the component registry.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterItemsComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
