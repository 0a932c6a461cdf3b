#pragma once
// Registers the result screen with the fields "FinishLevel" sets.

namespace sk {
class ComponentRegistry;
}

namespace skarvel {

void RegisterFinish(sk::ComponentRegistry& registry);

}  // namespace skarvel
