#pragma once
// How much the particle effects may spend, provided by whoever builds the world. A run with no
// window (`drawn` false) simulates no particle at all: effects keep their timing (a one-shot
// still ends, and its object goes, when its cycle is over) but emit nothing, so a headless frame
// costs the same with or without them. `density` thins what is emitted (the quality setting).
// A world without one draws them all (the engine's own tests and tools).

namespace sk {

struct EffectBudget {
    bool drawn = true;
    float density = 1.0f;   // 0..1 of every burst and stream
};

// Whether effects are drawn under `budget` (a world without one draws them).
inline bool EffectsDrawn(const EffectBudget* budget) { return !budget || budget->drawn; }

}  // namespace sk
