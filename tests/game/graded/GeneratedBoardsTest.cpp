// Properties of generated boards over many seeds of each tier, and how the tiers compare.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "game/graded/BoardGenerator.h"
#include "game/graded/BoardGrid.h"
#include "game/graded/Solver.h"
#include "game/graded/TierBands.h"
#include "game/graded/TrivialEquation.h"
#include "platform/eval/ExpressionEvaluator.h"

// Boards per tier; the sanitizer build checks fewer (every board is drawn and solved, which it
// slows several times). The hard and expert tiers, the slowest to draw, get counts of their own.
#if defined(__SANITIZE_ADDRESS__)
#define SUMCROSS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test for the feature sits in an #if of its own because a compiler without __has_feature
// could not parse it, even behind a defined() check on the same line.
#define SUMCROSS_SANITIZED 1
#endif
#endif
#ifdef SUMCROSS_SANITIZED
constexpr int32_t BOARDS[] = {40, 20, 12, 8};
#else
constexpr int32_t BOARDS[] = {1000, 1000, 1000, 1000};
#endif
// Each tier's boards are checked in this many tests of their own, which the suite runs side by
// side.
constexpr int32_t SHARDS = 4;

namespace sumcross {
namespace {

// The tier's enum value is the index into BOARDS, so the counts must stand in the enum's order and
// a new tier needs a count of its own.
int32_t BoardsOf(Tier tier) {
    return BOARDS[static_cast<int32_t>(tier)];
}

// What is wrong with `board`, or "" when nothing is.
std::string Fault(const GradedBoard& board, Tier tier, uint64_t seed) {
    // The checks run from simple to costly and the first failure is returned. Later ones rely on
    // earlier ones: the grid is built only from equations that are true and lie on the board.
    if (board.tier != tier || board.seed != seed) {
        return "tier or seed not kept";
    }
    if (board.equations.empty() || board.equations.size() > 12) {
        return "needs 1 to 12 equations";
    }
    for (const BoardEquation& equation : board.equations) {
        const std::string& text = equation.text;
        if (!platform::ExpressionEvaluator::Evaluate(text).IsTrue()) {
            return text + " is not true";
        }
        if (IsTrivialEquation(text)) {
            return text + " is trivial";
        }
        // Writing i + 1 < size() keeps an empty text from wrapping around, and the last character
        // cannot be a leading zero anyway.
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            // A zero counts only where a number begins and another digit follows. In "5=05" the 0
            // comes after '=' and is reported; in "10" it comes after a digit and in "0+5" a sign
            // follows, so both pass.
            const bool numberStarts =
                i == 0 || !std::isdigit(static_cast<unsigned char>(text[i - 1]));
            if (numberStarts && text[i] == '0' &&
                std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
                return text + " has a leading zero";
            }
        }
        // An equation is a straight run of cells, so checking its first and last cell covers those
        // between. Five characters across from x = 4 end at 8 and fit; from x = 5 they end at 9
        // and do not.
        const GridCell last = GridCell::OfCharacter(equation.position, equation.orientation,
                                                    static_cast<int32_t>(text.size()) - 1);
        if (equation.position.x < 0 || equation.position.y < 0 || last.x > 8 || last.y > 8) {
            return text + " leaves the 9x9 board";
        }
    }
    const platform::Result<BoardGrid> grid = BuildBoardGrid(board.equations);
    if (!grid) {
        return "crossings disagree: " + grid.error();
    }
    for (size_t cell = 0; cell < grid->cells.size(); ++cell) {
        // A cell listed under more than one equation is a crossing, and it must hold a digit.
        if (grid->cellEquations[cell].size() > 1 &&
            !std::isdigit(static_cast<unsigned char>(grid->given[cell]))) {
            return "a crossing on a sign";
        }
    }
    // A crossing is one cell shared by its equations: two five-character equations that cross once
    // make 9 cells, not 10.
    if (board.cells != static_cast<int32_t>(grid->cells.size())) {
        return "cells miscounted";
    }
    // One solution is enough to show that the board can be won, so the search is capped there. The
    // same run supplies the rating compared with the board's own.
    const SolveResult solved = Solve(*grid, {.solutionCap = 1});
    if (solved.solutions < 1) {
        return "the solver finds no solution";
    }
    if (solved.rating != board.rating) {
        return "rating " + std::to_string(board.rating) + " but solved " +
               std::to_string(solved.rating);
    }
    const RatingBand band = TierBand(tier);
    // Both ends belong to the band.
    if (board.rating < band.low || board.rating > band.high) {
        return "rating " + std::to_string(board.rating) + " outside the band";
    }
    return "";
}

// Two fixtures are needed because a parameterised suite has a single parameter type. The plain
// TEST further down shares this name but does not use the class; the parameterised tests are
// registered under the EveryTier prefix.
class GeneratedBoards : public ::testing::TestWithParam<Tier> {};
class GeneratedBoardShard : public ::testing::TestWithParam<std::tuple<Tier, int32_t>> {};

TEST_P(GeneratedBoardShard, AreTrueCrossOnAgreeingDigitsAndRateInTheirBand) {
    const auto [tier, shard] = GetParam();
    // The shards interleave: shard 1 takes boards 1, 5, 9 and so on, so together the four cover
    // each board once.
    for (int32_t i = shard; i < BoardsOf(tier); i += SHARDS) {
        // Widened before multiplying, so the product is computed in 64 bits. The tier comparison
        // below uses the same formula to draw the same boards; change both together.
        const uint64_t seed = static_cast<uint64_t>(i) * 7919u;
        const GradedBoard board = GenerateBoard(tier, seed);
        const std::string fault = Fault(board, tier, seed);
        ASSERT_EQ(fault, "") << BoardJson(board);
    }
}

TEST_P(GeneratedBoards, AreAPureFunctionOfTierAndSeed) {
    // Includes both ends of the seed's range. Drawing twice in one process exposes state carried
    // over from one call to the next, and comparing the JSON covers whatever fields it writes.
    for (uint64_t seed : {0ull, 1ull, 77ull, 18446744073709551615ull}) {
        EXPECT_EQ(BoardJson(GenerateBoard(GetParam(), seed)),
                  BoardJson(GenerateBoard(GetParam(), seed)));
    }
    // Guards against a generator that ignores its seed, which the comparisons above would accept.
    EXPECT_NE(BoardJson(GenerateBoard(GetParam(), 5)), BoardJson(GenerateBoard(GetParam(), 6)));
}

INSTANTIATE_TEST_SUITE_P(EveryTier, GeneratedBoardShard,
                         ::testing::Combine(::testing::ValuesIn(ALL_TIERS),
                                            ::testing::Range(0, SHARDS)),
                         [](const ::testing::TestParamInfo<std::tuple<Tier, int32_t>>& info) {
                             // Test names must be unique within the suite and may hold only
                             // letters, digits and underscores, hence the tier and shard joined by
                             // "_".
                             return std::string(TierName(std::get<0>(info.param))) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(EveryTier, GeneratedBoards, ::testing::ValuesIn(ALL_TIERS),
                         [](const ::testing::TestParamInfo<Tier>& info) {
                             return std::string(TierName(info.param));
                         });

// Takes its own copy because it sorts. An even count gives the upper of the two middle values: 1,
// 2, 3, 4 gives 3. The list must not be empty.
int32_t Median(std::vector<int32_t> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TEST(GeneratedBoards, RatingSizeAndTilesThatFitEachCellRiseFromTierToTier) {
    struct Figures {
        int32_t rating;
        int32_t cells;
        int32_t fitting;  // mean tiles that fit a cell at the start, in hundredths
    };
    std::vector<Figures> tiers;
    for (Tier tier : ALL_TIERS) {
        // The boards the shards above check, drawn on a few threads (each board is a pure
        // function of its tier and seed).
        const int32_t boards = BoardsOf(tier);
        // Sized before the threads start: each worker writes only to its own indices, so no lock
        // is needed. Appending from the threads would be a data race.
        std::vector<int32_t> ratings(boards);
        std::vector<int32_t> cells(boards);
        std::vector<int32_t> fitting(boards);
        std::vector<std::thread> workers;
        for (int32_t worker = 0; worker < SHARDS; ++worker) {
            // `worker` is captured by value because the loop goes on changing it; the rest is
            // captured by reference and outlives the threads, which are joined below.
            workers.emplace_back([&, worker] {
                for (int32_t i = worker; i < boards; i += SHARDS) {
                    const GradedBoard board = GenerateBoard(tier, static_cast<uint64_t>(i) * 7919u);
                    ratings[i] = board.rating;
                    cells[i] = board.cells;
                    fitting[i] = StartCandidatesPercent(*BuildBoardGrid(board.equations));
                }
            });
        }
        // The results may be read only after the last join.
        for (std::thread& worker : workers) {
            worker.join();
        }
        int64_t fittingSum = 0;
        for (int32_t value : fitting) {
            fittingSum += value;
        }
        // The mean is an integer division and drops the fraction of a hundredth.
        tiers.push_back(
            {Median(ratings), Median(cells), static_cast<int32_t>(fittingSum / boards)});
        std::printf("%-6s median rating %d (%d..%d), median cells %d, tiles fitting a cell %.2f\n",
                    std::string(TierName(tier)).c_str(), tiers.back().rating,
                    *std::min_element(ratings.begin(), ratings.end()),
                    *std::max_element(ratings.begin(), ratings.end()), tiers.back().cells,
                    tiers.back().fitting / 100.0);
    }
    // Neighbouring tiers are compared strictly, so a tie fails too. `tiers` was filled in the
    // order of ALL_TIERS, which must run from easiest to hardest.
    for (size_t i = 1; i < tiers.size(); ++i) {
        SCOPED_TRACE(std::string(TierName(ALL_TIERS[i])));
        EXPECT_GT(tiers[i].rating, tiers[i - 1].rating);
        EXPECT_GT(tiers[i].cells, tiers[i - 1].cells);
        EXPECT_GT(tiers[i].fitting, tiers[i - 1].fitting);
    }
}

}  // namespace
}  // namespace sumcross
