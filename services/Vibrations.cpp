#include "services/Vibrations.h"

#include "engine/core/World.h"
#include "services/VibrationSystem.h"

namespace skarvel {

Vibrations::Vibrations() {
    OfferCall("GoVibration", &Vibrations::GoVibration);
    OfferCall("Cancel", &Vibrations::Cancel);
}

VibrationSystem* Vibrations::System() const { return world().GetSystem<VibrationSystem>(); }

void Vibrations::Vibrate() {
    if (auto* v = System()) v->Vibrate();
}

void Vibrations::Vibrate(int64_t milliseconds) {
    if (auto* v = System()) v->Vibrate(milliseconds);
}

void Vibrations::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    if (auto* v = System()) v->Vibrate(pattern, repeat);
}

void Vibrations::Cancel() {
    if (auto* v = System()) v->Cancel();
}

}  // namespace skarvel
