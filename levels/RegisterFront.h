#pragma once
// Registers the menu and selection-screen components (levels/) for scene data.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterFrontComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
