#pragma once
// Registration of the recorded-run components that scene data places.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterReplayComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
