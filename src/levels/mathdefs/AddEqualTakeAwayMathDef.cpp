/*
 * Describes x-a=b+c by giving x the formula a+b+c: a=2, b=3, c=4 yield 9-2=3+4.
 */
#include "levels/mathdefs/AddEqualTakeAwayMathDef.h"

namespace sumcross {

AddEqualTakeAwayMathDef::AddEqualTakeAwayMathDef(int32_t max) {
    template_ = "x-a=b+c";
    solution = "a+b+c";
    variablesDefinitions.emplace_back("a", VariableRange{1, max});
    variablesDefinitions.emplace_back("b", VariableRange{1, max});
    variablesDefinitions.emplace_back("c", VariableRange{1, max});
}

}  // namespace sumcross
