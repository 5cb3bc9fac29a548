/*
 * Lays out eight equations, four rows and four columns, that cross where both coordinates are
 * even, and takes its ready-made puzzles from CrosswordPuzzles.
 */
#include "levels/AdditionBigCrossword.h"

#include <memory>
#include <string>

#include "levels/CrosswordPuzzles.h"
#include "levels/mathdefs/AddEqualAddSingleDigitsMathDef.h"

namespace sumcross {

AdditionBigCrossword::AdditionBigCrossword() {
    levelId = "+#+";
    name = "Addition crossword";
    const auto add = [&](GridCell position, Orientation orientation) {
        EquationDef& equation = equations.emplace_back();
        equation.mathDefs.push_back(std::make_unique<AddEqualAddSingleDigitsMathDef>());
        equation.position = position;
        equation.orientation = orientation;
    };
    // An equation takes seven cells with its operands at offsets 0, 2, 4 and 6, so starts two
    // cells apart make operands meet operands.
    add(GridCell{0, 0}, Orientation::HORIZONTAL);
    add(GridCell{0, 2}, Orientation::HORIZONTAL);
    add(GridCell{0, 4}, Orientation::HORIZONTAL);
    add(GridCell{0, 0}, Orientation::VERTICAL);
    add(GridCell{2, 0}, Orientation::VERTICAL);
    add(GridCell{4, 0}, Orientation::VERTICAL);
    add(GridCell{6, 0}, Orientation::VERTICAL);
    // Added after the columns, so the row at y = 6 has index 7 in equations, not 3.
    add(GridCell{0, 6}, Orientation::HORIZONTAL);
}

PuzzleList AdditionBigCrossword::GetPreGeneratedMathStrings() const {
    return CrosswordPuzzles::BigCrossword();
}

size_t AdditionBigCrossword::PreGeneratedCount() const {
    return CrosswordPuzzles::BigCrosswordCount();
}

EquationStrings AdditionBigCrossword::PreGeneratedPuzzle(size_t index) const {
    return CrosswordPuzzles::BigCrosswordAt(index);
}

}  // namespace sumcross
