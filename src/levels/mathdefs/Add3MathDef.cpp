/*
 * Sets up a three-operand sum whose operands share one range; an odd max rounds down, so 5 gives
 * {2, 5}.
 */
#include "levels/mathdefs/Add3MathDef.h"

namespace sumcross {

Add3MathDef::Add3MathDef(int32_t max) {
    template_ = "a+b+c=x";
    solution = "a+b+c";
    variablesDefinitions.emplace_back("a", VariableRange{max / 2, max});
    variablesDefinitions.emplace_back("b", VariableRange{max / 2, max});
    variablesDefinitions.emplace_back("c", VariableRange{max / 2, max});
}

}  // namespace sumcross
