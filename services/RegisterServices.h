#pragma once
// Makes the service components loadable from scene data.

#include "engine/data/ComponentRegistry.h"

namespace skarvel {

// Registers GestionSon, GestionneurMusique, TimedRewards, TimerButtons, DailyCalendar, RatePrompt
// and Vibrations with their serialized fields (idempotent).
void RegisterServicesComponents(sk::ComponentRegistry& registry);

}  // namespace skarvel
