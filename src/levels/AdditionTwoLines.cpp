#include "levels/AdditionTwoLines.h"

#include <memory>
#include <string>

#include "levels/mathdefs/Add2MathDef.h"

namespace sumcross {

AdditionTwoLines::AdditionTwoLines(int32_t difficulty) {
    levelId = std::string("+ +").append(std::to_string(difficulty));
    name = std::string("Addition two lines").append(std::to_string(difficulty));
    const auto add = [&](GridCell position, Orientation orientation) {
        EquationDef& equation = equations.emplace_back();
        equation.mathDefs.push_back(std::make_unique<Add2MathDef>(4 * difficulty));
        equation.position = position;
        equation.orientation = orientation;
    };
    add(GridCell{0, 0}, Orientation::HORIZONTAL);
    add(GridCell{0, 2}, Orientation::HORIZONTAL);
}

}  // namespace sumcross
