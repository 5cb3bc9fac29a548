#pragma once
// Draws crossword boards of one tier and keeps only those whose rating falls in the tier's band.
// A board is a pure function of (tier, seed): the draw uses BoardRandom and integer arithmetic
// only, so g++, clang and the browser build give the same board byte for byte.

#include <cstdint>
#include <vector>

#include "game/graded/BoardRandom.h"
#include "game/graded/GradedBoard.h"
#include "game/graded/Tier.h"

namespace sumcross {

/// The board of `tier` drawn from `seed`: every equation true by the game's evaluator, numbers
/// without leading zeros, crossings on digits that agree, no trivial equation, and a rating in
/// TierBand(tier).
GradedBoard GenerateBoard(Tier tier, uint64_t seed);

/// One layout as GenerateBoard draws it for `tier`, before the solver rates it: true equations
/// crossing on digits that agree, placed from (0, 0), rows first.
std::vector<BoardEquation> DrawBoardLayout(Tier tier, BoardRandom& random);

}  // namespace sumcross
