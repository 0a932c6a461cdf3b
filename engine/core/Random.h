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
    // The generator's whole state, to put it back later exactly where it was (recorded runs).
    void GetState(uint32_t out[4]) const { for (int i = 0; i < 4; ++i) out[i] = s_[i]; }
    void SetState(const uint32_t in[4]) { for (int i = 0; i < 4; ++i) s_[i] = in[i]; }

private:
    uint32_t s_[4];
};

}  // namespace sk
