#pragma once
// Registers the level frame's components of stage/ for scene data.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterStageComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
