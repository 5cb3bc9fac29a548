/*
 * Checks the conversion of doubles, and of float vectors, to int, where a plain cast is undefined
 * for NaN, infinity and values out of range.
 */
#include "platform/core/ClampToInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ClampToInt, EveryDoubleGivesADefinedIntInRange) {
    using platform::CLAMPED_INT_LIMIT;
    // Fractions are cut toward zero, so -41.9 gives -41, and NaN gives 0.
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0.0, 0},
        {41.9, 41},
        {-41.9, -41},
        {3e38, CLAMPED_INT_LIMIT},
        {-3e38, -CLAMPED_INT_LIMIT},
        {std::numeric_limits<double>::infinity(), CLAMPED_INT_LIMIT},
        {-std::numeric_limits<double>::infinity(), -CLAMPED_INT_LIMIT},
        {std::nan(""), 0},
        {static_cast<double>(CLAMPED_INT_LIMIT) + 0.5, CLAMPED_INT_LIMIT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ClampToInt(c.value), c.expected) << c.value;
    }
    // Room for a few pixels of arithmetic either way without overflow.
    EXPECT_LT(platform::ClampToInt(1e300) + 16, std::numeric_limits<int>::max());
    // Each component is converted alone: one hits the limit, the NaN becomes 0.
    EXPECT_EQ(platform::ClampToInt(glm::vec2(1e30f, std::nanf(""))),
              glm::ivec2(CLAMPED_INT_LIMIT, 0));
}
