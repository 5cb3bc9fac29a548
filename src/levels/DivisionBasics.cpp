/*
 * Builds a one-equation division level whose id, name and number limit follow from the difficulty.
 */
#include "levels/DivisionBasics.h"

#include <memory>
#include <string>
#include <vector>

#include "levels/mathdefs/Divide2MathDef.h"

namespace sumcross {

DivisionBasics::DivisionBasics(int32_t difficulty) {
    // The id carries the sign shown to players, whereas equation strings use '/'.
    levelId = std::string("÷").append(std::to_string(difficulty));
    name = std::string("Division basics ").append(std::to_string(difficulty));
    std::vector<std::unique_ptr<MathDef>> mathDefs;
    mathDefs.push_back(std::make_unique<Divide2MathDef>(4 * difficulty));
    equations = CreateSingleEquation(std::move(mathDefs));
}

}  // namespace sumcross
