/*
 * Lays out three rows and three columns of digit sums that share their number cells, and takes its
 * ready-made puzzles from CrosswordPuzzles.
 */
#include "levels/AdditionCrossword.h"

#include <memory>
#include <string>

#include "levels/CrosswordPuzzles.h"
#include "levels/mathdefs/AddSingleDigitsMathDef.h"

namespace sumcross {

AdditionCrossword::AdditionCrossword() {
    levelId = "+#";
    name = "Addition crossword";
    const auto add = [&](GridCell position, Orientation orientation) {
        EquationDef& equation = equations.emplace_back();
        equation.mathDefs.push_back(std::make_unique<AddSingleDigitsMathDef>());
        equation.position = position;
        equation.orientation = orientation;
    };
    // In a+b=c the numbers sit at offsets 0, 2 and 4, so the column starting at (4, 0) runs
    // through the results of the three rows.
    add(GridCell{0, 0}, Orientation::HORIZONTAL);
    add(GridCell{0, 2}, Orientation::HORIZONTAL);
    add(GridCell{0, 0}, Orientation::VERTICAL);
    add(GridCell{2, 0}, Orientation::VERTICAL);
    add(GridCell{4, 0}, Orientation::VERTICAL);
    // Added last, so the bottom row has index 5 and the columns have 2 to 4.
    add(GridCell{0, 4}, Orientation::HORIZONTAL);
}

PuzzleList AdditionCrossword::GetPreGeneratedMathStrings() const {
    return CrosswordPuzzles::Crossword();
}

size_t AdditionCrossword::PreGeneratedCount() const {
    return CrosswordPuzzles::CrosswordCount();
}

EquationStrings AdditionCrossword::PreGeneratedPuzzle(size_t index) const {
    return CrosswordPuzzles::CrosswordAt(index);
}

}  // namespace sumcross
