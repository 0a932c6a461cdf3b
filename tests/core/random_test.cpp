/*
 * Pins down what callers may rely on from the generator: a sequence fixed by its seed and results
 * inside the bounds asked for.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

TEST(Random, SameSeedSameSequenceAndRangesKeepTheirBounds) {
    sk::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(1000, 10000);
        EXPECT_EQ(x, b.Range(1000, 10000));
        differs |= x != c.Range(1000, 10000);
        EXPECT_GE(x, 1000);
        EXPECT_LT(x, 10000);   // the upper bound of the whole-number range is excluded
        const float f = a.Range(-0.5f, 0.5f);
        EXPECT_EQ(f, b.Range(-0.5f, 0.5f));
        // Drawn only to keep c level with a and b, so the comparison above matches equal positions
        // in the sequences.
        c.Range(-0.5f, 0.5f);
        EXPECT_GE(f, -0.5f);
        EXPECT_LE(f, 0.5f);
    }
    EXPECT_TRUE(differs);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(Random, WholeNumberRangeReachesEveryValue) {
    sk::Random r(7);
    int seen[4] = {0, 0, 0, 0};
    for (int i = 0; i < 400; ++i) ++seen[r.Range(0, 4)];
    // 400 draws over four values average 100 each, so 50 leaves a wide margin.
    for (int v : seen) EXPECT_GT(v, 50);
}
