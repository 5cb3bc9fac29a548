#pragma once
// The solver of graded boards. It finds the arrangements of a board's tiles that make every
// equation true by the game's own evaluator (any such arrangement wins), counted as distinct
// cell -> symbol maps so that identical tiles are interchangeable, and rates how hard the board
// is to reason out.
//
// The search works as a careful player would: every cell keeps the set of symbols that could
// still go there; each equation removes the symbols that no true reading of it (with the tiles
// left) can put in a cell, a tile of which as many are left as cells can take it goes into all
// of them, and a cell with one candidate is filled. When nothing more follows, it picks the
// cell with the fewest candidates and guesses: whether it holds a digit or a sign when both are
// left, else each candidate in turn.
//
// The rating is the number of guesses this leaves: the sum, over every cell the search had to
// guess at before it reached its first solution (dead ends included), of its candidates minus
// one. A board that follows from deductions alone rates 0.

#include <cstdint>

#include "game/graded/BoardGrid.h"

namespace sumcross {

struct SolveLimits {
    int32_t solutionCap = 1000;  ///< stop counting at this many solutions
    /// Search steps to the first solution (and so to the rating) before the search gives up;
    /// the generator rates its boards with this budget, so the solver always rates them.
    int64_t firstBudget = 1000000;
    /// Further steps spent counting past the first solution.
    int64_t countBudget = 300000;
    /// The most steps one equation's readings may take at once; past it the grammar alone
    /// narrows its cells until they are fewer.
    int64_t readingSteps = 50000;
};

struct SolveResult {
    int32_t solutions = 0;  ///< distinct arrangements found, at most the cap
    /// True when the count stopped early, at the cap or over the budget: `solutions` is then
    /// only a lower bound.
    bool capped = false;
    bool overBudget = false;  ///< the budget ran out (so also capped)
    int32_t rating = 0;       ///< guesses to the first solution; meaningful when solutions > 0
    int64_t work = 0;         ///< search steps spent
};

/// Counts the arrangements of `grid` within `limits` and rates it.
SolveResult Solve(const BoardGrid& grid, const SolveLimits& limits = {});

/// The mean number of distinct tiles that fit each cell at the start, in hundredths: a tile fits
/// when some true reading of each equation through the cell, with the board's tiles, puts it
/// there. A measure of the board's openness that does not come from the rating.
int32_t StartCandidatesPercent(const BoardGrid& grid);

}  // namespace sumcross
