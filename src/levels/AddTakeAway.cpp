/*
 * Sets up a one-equation level from two alternative templates that share the same difficulty-based
 * maximum.
 */
#include "levels/AddTakeAway.h"

#include <memory>
#include <string>
#include <vector>

#include "levels/mathdefs/AddEqualTakeAwayMathDef.h"
#include "levels/mathdefs/AddTakeAwayMathDef.h"

namespace sumcross {

AddTakeAway::AddTakeAway(int32_t difficulty) {
    levelId = std::string("+-").append(std::to_string(difficulty));
    name = std::string("Plus minus ").append(std::to_string(difficulty));
    std::vector<std::unique_ptr<MathDef>> mathDefs;
    mathDefs.push_back(std::make_unique<AddTakeAwayMathDef>(4 * difficulty));
    mathDefs.push_back(std::make_unique<AddEqualTakeAwayMathDef>(4 * difficulty));
    // At difficulty 3 both templates were built with 12. The list must be moved, since its
    // unique_ptr elements cannot be copied.
    equations = CreateSingleEquation(std::move(mathDefs));
}

}  // namespace sumcross
