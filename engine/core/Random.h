#pragma once
// The game's one seedable random generator (xoshiro128**), the same sequence on every machine.

#include <cstdint>

namespace sk {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    // Restarts the sequence from a seed.
    void Seed(uint64_t seed);
    // A whole number in [a, b); a when b <= a.
    int Range(int a, int b);
    // A number in [a, b].
    float Range(float a, float b);
    // A number in [0, 1].
    float Value();
    uint32_t NextU32();

private:
    uint32_t s_[4];
};

}  // namespace sk
