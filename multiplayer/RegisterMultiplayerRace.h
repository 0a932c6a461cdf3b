#pragma once
// Registration of the race manager and the networked character with the fields scene data sets.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterRaceComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
