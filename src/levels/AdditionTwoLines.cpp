/*
 * Gives a level two rows from AdditionRows.
 */
#include "levels/AdditionTwoLines.h"

#include <string>

#include "levels/AdditionRows.h"

namespace sumcross {

AdditionTwoLines::AdditionTwoLines(int32_t difficulty) {
    // The space keeps these ids distinct from the "++" ids of AdditionAdvanced.
    levelId = std::string("+ +").append(std::to_string(difficulty));
    name = std::string("Addition two lines").append(std::to_string(difficulty));
    equations = AdditionRows(difficulty, 2);
}

}  // namespace sumcross
