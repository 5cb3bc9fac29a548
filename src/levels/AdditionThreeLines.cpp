/*
 * Gives a level three rows from AdditionRows, so only the id, name and row count are decided here.
 */
#include "levels/AdditionThreeLines.h"

#include <string>

#include "levels/AdditionRows.h"

namespace sumcross {

AdditionThreeLines::AdditionThreeLines(int32_t difficulty) {
    levelId = std::string("+++").append(std::to_string(difficulty));
    name = std::string("Addition three lines").append(std::to_string(difficulty));
    equations = AdditionRows(difficulty, 3);
}

}  // namespace sumcross
