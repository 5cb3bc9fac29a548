/*
 * Checks that integer ranges leave out their upper end, that float ranges stay within both ends,
 * and that a seed replays its sequence. Tests that depend on many draws seed first, so a failure
 * can be repeated.
 */
#include "TestSeed.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using platform::Random;

TEST(Random, IntegerRangeCoversFirstToLastExclusive) {
    testsupport::SeedRandom(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // With 2000 draws over five values, missing one by chance is practically impossible.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, EmptyOrSingleIntegerRangeGivesFirst) {
    EXPECT_EQ(Random::Range(4, 5), 4);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 1), 4);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    testsupport::SeedRandom(11);
    float low = 10.0f;
    float high = -10.0f;
    for (int i = 0; i < 20000; ++i) {
        const float value = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // About 0.5 % of the range lies beyond each mark, some 100 of the 20000 draws.
    EXPECT_LT(low, -0.99f);
    EXPECT_GT(high, 0.99f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SeedReplaysTheSameSequence) {
    const auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(Random::Range(0, 1000));
        }
        return values;
    };
    const uint64_t seed = testsupport::SeedRandom(123);
    const std::vector<int> first = draw();
    // Uses the seed that SeedRandom returned, so the replay matches whichever seed was really set.
    Random::Seed(seed);
    EXPECT_EQ(draw(), first);
}

}  // namespace
