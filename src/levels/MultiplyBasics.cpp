/*
 * Builds a one-equation multiplication level whose id, name and number limit follow from the
 * difficulty.
 */
#include "levels/MultiplyBasics.h"

#include <memory>
#include <string>
#include <vector>

#include "levels/mathdefs/Multiply2MathDef.h"

namespace sumcross {

MultiplyBasics::MultiplyBasics(int32_t difficulty) {
    // The id carries the sign shown to players, whereas equation strings use '*'.
    levelId = std::string("×").append(std::to_string(difficulty));
    name = std::string("Multiply basics ").append(std::to_string(difficulty));
    std::vector<std::unique_ptr<MathDef>> mathDefs;
    mathDefs.push_back(std::make_unique<Multiply2MathDef>(4 * difficulty));
    equations = CreateSingleEquation(std::move(mathDefs));
}

}  // namespace sumcross
