/*
 * Moves a across the equals sign, so x is a+b: a=4, b=3 give 7-4=3.
 */
#include "levels/mathdefs/TakeAway2MathDef.h"

namespace sumcross {

TakeAway2MathDef::TakeAway2MathDef(int32_t max) {
    template_ = "x-a=b";
    solution = "a+b";
    variablesDefinitions.emplace_back("a", VariableRange{max / 2, max});
    variablesDefinitions.emplace_back("b", VariableRange{1, max});
}

}  // namespace sumcross
