/*
 * Forwards each request to the world's vibration system, looked up per call, so one installed
 * later is picked up.
 */
#include "services/Vibrations.h"

#include <algorithm>

#include "engine/core/World.h"
#include "services/VibrationSystem.h"

namespace skarvel {

Vibrations::Vibrations() {
    // GoVibration has a single form, whereas the name Vibrate covers three overloads.
    OfferCall("GoVibration", &Vibrations::GoVibration);
    OfferCall("Cancel", &Vibrations::Cancel);
}

VibrationSystem* Vibrations::System() const { return world().GetSystem<VibrationSystem>(); }

void Vibrations::Vibrate() {
    if (auto* v = System()) v->Vibrate();
    else PadsWithoutSystem().Rumble(1.0f, VibrationSystem::kDefaultMillis);
}

void Vibrations::Vibrate(int64_t milliseconds) {
    // Applies the system's own limits: nothing at 0 or below, 60000 ms at most.
    if (auto* v = System()) v->Vibrate(milliseconds);
    else if (milliseconds > 0) PadsWithoutSystem().Rumble(1.0f, static_cast<int>(std::min<int64_t>(milliseconds, 60000)));
}

void Vibrations::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    // Patterns need the system's per-frame stepping, so there is no fallback.
    if (auto* v = System()) v->Vibrate(pattern, repeat);
}

void Vibrations::Cancel() {
    if (auto* v = System()) v->Cancel();
    else PadsWithoutSystem().Stop();
}

}  // namespace skarvel
