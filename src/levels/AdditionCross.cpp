/*
 * Places two equations with the same kind of digit template so that they overlap in one cell.
 */
#include "levels/AdditionCross.h"

#include <memory>
#include <string>

#include "levels/mathdefs/AddSingleDigitsMathDef.h"

namespace sumcross {

AdditionCross::AdditionCross() {
    levelId = "-|-";
    name = "Addition cross";
    const auto add = [&](GridCell position, Orientation orientation) {
        EquationDef& equation = equations.emplace_back();
        equation.mathDefs.push_back(std::make_unique<AddSingleDigitsMathDef>());
        equation.position = position;
        equation.orientation = orientation;
    };
    // Each equation starts two cells short of the overlap: first digit, plus sign, then the shared
    // second digit.
    add(GridCell{0, 2}, Orientation::HORIZONTAL);
    add(GridCell{2, 0}, Orientation::VERTICAL);
}

}  // namespace sumcross
