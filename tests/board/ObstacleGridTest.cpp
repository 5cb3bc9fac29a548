// The grid must answer as a plain test against every box would: a box it files in the wrong
// bucket lets a tile be scattered onto a cell or another tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/MathLoader.h"
#include "board/ObstacleGrid.h"
#include "platform/core/Random.h"

namespace sumcross {
namespace {

using Box = MathLoader::Box;

float BruteOverlapArea(const Box& box, const std::vector<Box>& boxes) {
    float total = 0;
    for (const Box& o : boxes) {
        const float w = std::min(box.x + box.width, o.x + o.width) - std::max(box.x, o.x);
        const float h = std::min(box.y + box.height, o.y + o.height) - std::max(box.y, o.y);
        if (w > 0 && h > 0) {
            total += w * h;
        }
    }
    return total;
}

Box RandomBox(float lo, float hi, float maxSize) {
    return {platform::Random::Range(lo, hi), platform::Random::Range(lo, hi),
            platform::Random::Range(0.1f, maxSize), platform::Random::Range(0.1f, maxSize)};
}

TEST(ObstacleGridTest, AnswersAsATestAgainstEveryBox) {
    // Boxes and candidates reach well past the grid's area (the edge buckets must catch them),
    // and boxes much larger than a bucket span many.
    const Box area{-5, -8, 10, 16};
    struct Case {
        const char* what;
        float lo, hi, maxSize;
    };
    for (const Case c :
         {Case{"inside, bucket-sized", -5, 4, 1.8f}, Case{"past the edges", -20, 20, 3},
          Case{"spanning many buckets", -6, 2, 9}}) {
        ObstacleGrid grid(area, 1.8f);
        std::vector<Box> kept;
        std::vector<int> ids;
        for (int i = 0; i < 40; ++i) {
            kept.push_back(RandomBox(c.lo, c.hi, c.maxSize));
            ids.push_back(grid.Add(kept.back()));
        }
        // Every third box removed again, as the scatter does with a tile's creation spot.
        std::vector<Box> left;
        for (size_t i = 0; i < kept.size(); ++i) {
            if (i % 3 == 0) {
                grid.Remove(ids[i]);
            } else {
                left.push_back(kept[i]);
            }
        }
        for (int i = 0; i < 400; ++i) {
            const Box candidate = RandomBox(c.lo, c.hi, c.maxSize);
            EXPECT_EQ(grid.Overlaps(candidate), MathLoader::Overlaps(candidate, left))
                << c.what << ": candidate " << candidate.x << ", " << candidate.y;
            EXPECT_NEAR(grid.OverlapArea(candidate), BruteOverlapArea(candidate, left), 1e-3f)
                << c.what << ": candidate " << candidate.x << ", " << candidate.y;
        }
    }
}

TEST(ObstacleGridTest, TouchingEdgesDoNotOverlapAndRemoveForgetsOnlyItsBox) {
    ObstacleGrid grid({0, 0, 10, 10}, 2);
    const int a = grid.Add({2, 2, 2, 2});
    grid.Add({2, 2, 2, 2});  // the same spot twice: removing one must leave the other
    const Box touching{4, 2, 2, 2};
    EXPECT_FALSE(grid.Overlaps(touching));
    EXPECT_EQ(grid.OverlapArea(touching), 0);

    const Box half{3, 2, 2, 2};
    EXPECT_TRUE(grid.Overlaps(half));
    EXPECT_FLOAT_EQ(grid.OverlapArea(half), 4);  // 2 each, each box counted once
    EXPECT_GE(grid.OverlapArea(half, 1), 1) << "stopped early, but never below what it stops at";
    EXPECT_FLOAT_EQ(grid.OverlapArea(half, 5), 4) << "a bound it does not reach changes nothing";
    grid.Remove(a);
    grid.Remove(a);  // a second removal of the same id changes nothing
    EXPECT_TRUE(grid.Overlaps(half));
    EXPECT_FLOAT_EQ(grid.OverlapArea(half), 2);
}

}  // namespace
}  // namespace sumcross
