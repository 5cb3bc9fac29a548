/*
 * Uses the difficulty twice: as the suffix of id and name, and to scale the limit of the level's
 * one template.
 */
#include "levels/AdditionBasics.h"

#include <memory>
#include <string>
#include <vector>

#include "levels/mathdefs/Add2MathDef.h"

namespace sumcross {

AdditionBasics::AdditionBasics(int32_t difficulty) {
    levelId = std::string("+").append(std::to_string(difficulty));
    name = std::string("Addition basics ").append(std::to_string(difficulty));
    std::vector<std::unique_ptr<MathDef>> mathDefs;
    // Difficulty 2 gives 8 here.
    mathDefs.push_back(std::make_unique<Add2MathDef>(4 * difficulty));
    equations = CreateSingleEquation(std::move(mathDefs));
}

}  // namespace sumcross
