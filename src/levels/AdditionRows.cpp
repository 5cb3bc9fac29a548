/*
 * Creates stacked horizontal sums with one template each, leaving the number of rows to the
 * caller.
 */
#include "levels/AdditionRows.h"

#include <memory>

#include "levels/mathdefs/Add2MathDef.h"

namespace sumcross {

std::vector<EquationDef> AdditionRows(int32_t difficulty, int rows) {
    // A negative count must not be passed, as the cast would make it huge; 0 yields an empty list.
    std::vector<EquationDef> equations(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        EquationDef& equation = equations[static_cast<size_t>(row)];
        equation.mathDefs.push_back(std::make_unique<Add2MathDef>(4 * difficulty));
        equation.position = GridCell{0, 2 * row};
        equation.orientation = Orientation::HORIZONTAL;
    }
    return equations;
}

}  // namespace sumcross
