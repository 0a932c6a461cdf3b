#pragma once
// Registers the hazard components (animals, traffic, stones, pans, traps, destructive objects)
// with their serialized fields.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterHazardsComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
