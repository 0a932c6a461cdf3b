#pragma once
// Registers the progression components (progression/) for scene data.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterProgressionComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
