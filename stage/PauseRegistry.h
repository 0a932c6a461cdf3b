#pragma once
// Registers the pause and lose panels' component with the fields "MainGame" sets.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterPause(sk::ComponentRegistry& registry);

}  // namespace skarvel
