#pragma once
// Registration of the online race's components with the fields scene data may set, and the lobby
// methods buttons name with an argument.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterMultiplayerComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
