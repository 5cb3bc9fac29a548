/*
 * Derives the id, title and number limit of a one-equation level from the difficulty alone.
 */
#include "levels/AdditionAdvanced.h"

#include <memory>
#include <string>
#include <vector>

#include "levels/mathdefs/Add3MathDef.h"

namespace sumcross {

AdditionAdvanced::AdditionAdvanced(int32_t difficulty) {
    levelId = std::string("++").append(std::to_string(difficulty));
    name = std::string("Addition advanced ").append(std::to_string(difficulty));
    std::vector<std::unique_ptr<MathDef>> mathDefs;
    // Difficulty 5 gives the template a maximum of 20.
    mathDefs.push_back(std::make_unique<Add3MathDef>(4 * difficulty));
    equations = CreateSingleEquation(std::move(mathDefs));
}

}  // namespace sumcross
