#pragma once
// Registers the character's movement, camera and control components for scene and template data.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterMovementComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
