#include "game/graded/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/graded/BoardGrid.h"
#include "platform/eval/ExpressionEvaluator.h"

namespace sumcross {
namespace {

constexpr Orientation ACROSS = Orientation::HORIZONTAL;
constexpr Orientation DOWN = Orientation::VERTICAL;

BoardGrid Grid(const std::vector<BoardEquation>& equations) {
    platform::Result<BoardGrid> grid = BuildBoardGrid(equations);
    EXPECT_TRUE(grid) << grid.error();
    return grid ? *grid : BoardGrid{};
}

// Every distinct arrangement of the tiles, each judged by the evaluator: the slow truth the
// solver must agree with.
int32_t CountByEveryArrangement(const BoardGrid& grid) {
    std::string tiles(grid.given.begin(), grid.given.end());
    std::sort(tiles.begin(), tiles.end());
    int32_t count = 0;
    std::string text;
    do {
        bool all = true;
        for (const std::vector<int32_t>& cells : grid.equationCells) {
            text.clear();
            for (int32_t cell : cells) {
                text += tiles[cell];
            }
            if (!platform::ExpressionEvaluator::Evaluate(text).IsTrue()) {
                all = false;
                break;
            }
        }
        count += all;
    } while (std::next_permutation(tiles.begin(), tiles.end()));
    return count;
}

struct KnownBoard {
    const char* name;
    std::vector<BoardEquation> equations;
    int32_t solutions;
};

// Counts worked out by hand; the test also checks them against every arrangement.
const KnownBoard KNOWN_BOARDS[] = {
    // 8+4=12, 4+8=12, 12=8+4, 12=4+8.
    {"one sum", {{{0, 0}, ACROSS, "8+4=12"}}, 4},
    // 3-1=2, 2=3-1, 3-2=1, 1=3-2.
    {"one difference", {{{0, 0}, ACROSS, "3-1=2"}}, 4},
    // Two alike tiles are one arrangement: 1+1=2 and 2=1+1 only.
    {"alike tiles", {{{0, 0}, ACROSS, "1+1=2"}}, 2},
    // Leading zeros read as usual: 05 is 5, so 05=5 and 5=05 win as well.
    {"leading zero", {{{0, 0}, ACROSS, "5=05"}}, 2},
    // Factors and addends swap, and either side may come first, within the shared '6'.
    {"cross", {{{0, 2}, ACROSS, "2*3=6"}, {{4, 2}, DOWN, "6=1+5"}}, 8},
    // The crossing pins both: no other arrangement is true.
    {"one arrangement", {{{0, 2}, ACROSS, "2*2=4"}, {{4, 0}, DOWN, "9-4=5"}}, 1},
    // A product by zero leaves the other factor free: the solver cannot work it out and must
    // try its digits.
    {"zero products", {{{0, 0}, ACROSS, "0*9=0*8"}}, 20},
    // Sums of three in any order, and each mirrored: 3! * 2.
    {"many", {{{0, 0}, ACROSS, "1+2+3=6"}}, 12},
};

TEST(Solver, CountsTheArrangementsOfHandMadeBoards) {
    for (const KnownBoard& board : KNOWN_BOARDS) {
        SCOPED_TRACE(board.name);
        const BoardGrid grid = Grid(board.equations);
        const SolveResult result = Solve(grid);
        const int32_t truth = CountByEveryArrangement(grid);
        EXPECT_EQ(result.solutions, truth);
        if (board.solutions > 0) {
            EXPECT_EQ(result.solutions, board.solutions);
        }
        EXPECT_FALSE(result.capped);
    }
}

}  // namespace
}  // namespace sumcross
