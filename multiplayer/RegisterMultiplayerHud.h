#pragma once
// Registration of the race overview, the race result banner and the match-status panel with the
// fields scene data sets, and the panel methods controls name with an argument.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterRaceHudComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
