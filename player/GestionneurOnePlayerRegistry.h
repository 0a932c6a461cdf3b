#pragma once
// Registration of the single-player play components (level manager, contact rules, in-level
// buttons, icon animations, boosters) with the fields and button methods scenes may name.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterPlayerPlayComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
