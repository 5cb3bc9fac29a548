/*
 * Sets up a two-operand sum whose operands share one range; max 8 gives both {4, 8}.
 */
#include "levels/mathdefs/Add2MathDef.h"

namespace sumcross {

Add2MathDef::Add2MathDef(int32_t max) {
    template_ = "a+b=x";
    solution = "a+b";
    variablesDefinitions.emplace_back("a", VariableRange{max / 2, max});
    variablesDefinitions.emplace_back("b", VariableRange{max / 2, max});
}

}  // namespace sumcross
