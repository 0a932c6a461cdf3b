#pragma once
// Registration of the network copies' builder and the race's overview camera.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterReplicaComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
