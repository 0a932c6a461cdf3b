#pragma once
// Registers the game-state components (game/) for scene data.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterGameComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
