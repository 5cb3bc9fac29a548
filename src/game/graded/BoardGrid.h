#pragma once
// A board as the solver sees it: its distinct cells, the cells of each equation in character
// order, and the tiles (one per cell, counted by symbol). Built from the equations' positions,
// orientations and texts, and refused when they do not make a board.

#include <array>
#include <cstdint>
#include <vector>

#include "game/GridCell.h"
#include "game/graded/GradedBoard.h"
#include "platform/core/Status.h"

namespace sumcross {

/// The symbols a tile can carry, by index: '0' to '9', then '+', '-', '*', '/', '='.
inline constexpr int32_t SYMBOL_COUNT = 15;
inline constexpr char SYMBOLS[SYMBOL_COUNT + 1] = "0123456789+-*/=";

/// The index of `symbol` in SYMBOLS, or -1.
int32_t SymbolIndex(char symbol);

/// Limits on a board the solver accepts from outside (a generated board is well inside them).
struct BoardLimits {
    int32_t maxEquations = 16;
    int32_t maxTextLength = 16;  ///< characters of one equation
    int32_t maxCells = 128;
    int32_t maxCoordinate = 64;  ///< positions from 0 to this, both ways
};

struct BoardGrid {
    std::vector<GridCell> cells;                      ///< in order of first use by an equation
    std::vector<char> given;                          ///< the character each cell was given
    std::vector<std::vector<int32_t>> equationCells;  ///< cell indices, in character order
    std::vector<std::vector<int32_t>> cellEquations;  ///< equations through each cell
    std::array<int32_t, SYMBOL_COUNT> tiles{};        ///< tiles of each symbol
};

/// The grid of `equations`, or a one-line message: an empty board, an equation without text,
/// a character that is no tile, two characters in one cell, or a board beyond `limits`.
platform::Result<BoardGrid> BuildBoardGrid(const std::vector<BoardEquation>& equations,
                                           const BoardLimits& limits = {});

}  // namespace sumcross
