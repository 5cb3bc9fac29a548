/*
 * Turns equations into a grid in one pass: a position met for the first time gets the next cell
 * index, and a crossing reuses the index it has. That index is shared by cells, given and
 * cellEquations, and equationCells lists it for each equation. Input is checked along the way, and
 * the first problem returns a message instead of a grid.
 */
#include "game/graded/BoardGrid.h"

#include <map>
#include <string>

namespace sumcross {

int32_t SymbolIndex(char symbol) {
    // Stops before the array's closing '\0', so that character gives -1 as well.
    for (int32_t i = 0; i < SYMBOL_COUNT; ++i) {
        if (SYMBOLS[i] == symbol) {
            return i;
        }
    }
    return -1;
}

platform::Result<BoardGrid> BuildBoardGrid(const std::vector<BoardEquation>& equations,
                                           const BoardLimits& limits) {
    using Failure = platform::Result<BoardGrid>;
    if (equations.empty()) {
        return Failure::Error("a board needs at least one equation");
    }
    if (static_cast<int64_t>(equations.size()) > limits.maxEquations) {
        return Failure::Error("more than " + std::to_string(limits.maxEquations) + " equations");
    }
    BoardGrid grid;
    std::map<GridCell, int32_t> indexOf;
    for (size_t e = 0; e < equations.size(); ++e) {
        const BoardEquation& equation = equations[e];
        const std::string where = "equation " + std::to_string(e + 1);
        if (equation.text.empty()) {
            return Failure::Error(where + " has no text");
        }
        if (static_cast<int64_t>(equation.text.size()) > limits.maxTextLength) {
            return Failure::Error(where + " is longer than " +
                                  std::to_string(limits.maxTextLength) + " characters");
        }
        const int64_t length = static_cast<int64_t>(equation.text.size());
        const bool across = equation.orientation == Orientation::HORIZONTAL;
        // The sum is made in 64 bits, so a large position cannot wrap back under the limit. Across
        // from x = 60, six characters end at 65, beyond a maxCoordinate of 64.
        const int64_t endX = equation.position.x + (across ? length - 1 : 0);
        const int64_t endY = equation.position.y + (across ? 0 : length - 1);
        if (equation.position.x < 0 || equation.position.y < 0 || endX > limits.maxCoordinate ||
            endY > limits.maxCoordinate) {
            return Failure::Error(where + " lies outside 0 to " +
                                  std::to_string(limits.maxCoordinate));
        }
        std::vector<int32_t>& cells = grid.equationCells.emplace_back();
        for (int32_t i = 0; i < static_cast<int32_t>(length); ++i) {
            const char symbol = equation.text[i];
            if (SymbolIndex(symbol) < 0) {
                return Failure::Error(where + " holds '" + std::string(1, symbol) +
                                      "', which is no tile");
            }
            const GridCell cell = GridCell::OfCharacter(equation.position, equation.orientation, i);
            // An existing entry is left as it is. If the first equation took cells 0 to 4, one
            // crossing its third character gets 2 back, and its next new cell becomes 5. The three
            // pushes below must stay together, since the next index is read from the size of
            // cells.
            const auto [found, added] =
                indexOf.emplace(cell, static_cast<int32_t>(grid.cells.size()));
            if (added) {
                grid.cells.push_back(cell);
                grid.given.push_back(symbol);
                grid.cellEquations.emplace_back();
            } else if (grid.given[found->second] != symbol) {
                return Failure::Error(where + " puts '" + std::string(1, symbol) + "' in cell (" +
                                      std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                                      "), which holds '" +
                                      std::string(1, grid.given[found->second]) + "'");
            }
            const int32_t index = found->second;
            cells.push_back(index);
            std::vector<int32_t>& through = grid.cellEquations[index];
            // Equations are handled in ascending order, so this one can only be the last entry if
            // it is already listed.
            if (through.empty() || through.back() != static_cast<int32_t>(e)) {
                through.push_back(static_cast<int32_t>(e));
            }
        }
        if (static_cast<int64_t>(grid.cells.size()) > limits.maxCells) {
            return Failure::Error("more than " + std::to_string(limits.maxCells) + " cells");
        }
    }
    for (char symbol : grid.given) {
        // Counts cells, not characters: two equations of five characters crossing once make nine
        // tiles. The index is never -1 here, as each symbol was checked above.
        ++grid.tiles[SymbolIndex(symbol)];
    }
    return grid;
}

}  // namespace sumcross
