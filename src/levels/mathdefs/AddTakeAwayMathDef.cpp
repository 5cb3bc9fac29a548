/*
 * Rearranges x-a+b=c so that x comes from a-b+c.
 */
#include "levels/mathdefs/AddTakeAwayMathDef.h"

namespace sumcross {

AddTakeAwayMathDef::AddTakeAwayMathDef(int32_t max) {
    template_ = "x-a+b=c";
    solution = "a-b+c";
    // Integer halving: max 5 starts a and c at 2, so b=5 gives x=-1.
    variablesDefinitions.emplace_back("a", VariableRange{max / 2, max});
    variablesDefinitions.emplace_back("b", VariableRange{1, max});
    variablesDefinitions.emplace_back("c", VariableRange{max / 2, max});
}

}  // namespace sumcross
