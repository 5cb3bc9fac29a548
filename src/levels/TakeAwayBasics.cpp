/*
 * Builds a one-equation subtraction level whose id, name and number limit follow from the
 * difficulty.
 */
#include "levels/TakeAwayBasics.h"

#include <memory>
#include <string>
#include <vector>

#include "levels/mathdefs/TakeAway2MathDef.h"

namespace sumcross {

TakeAwayBasics::TakeAwayBasics(int32_t difficulty) {
    // Difficulty 4 gives "-4", where the dash marks the level kind and not a negative number.
    levelId = std::string("-").append(std::to_string(difficulty));
    name = std::string("Take Away basics ").append(std::to_string(difficulty));
    std::vector<std::unique_ptr<MathDef>> mathDefs;
    mathDefs.push_back(std::make_unique<TakeAway2MathDef>(4 * difficulty));
    equations = CreateSingleEquation(std::move(mathDefs));
}

}  // namespace sumcross
