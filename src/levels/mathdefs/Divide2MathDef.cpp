/*
 * Derives the dividend from a*b: a=4, b=3 give 12/4=3.
 */
#include "levels/mathdefs/Divide2MathDef.h"

namespace sumcross {

Divide2MathDef::Divide2MathDef(int32_t max) {
    template_ = "x/a=b";
    solution = "a*b";
    // A max below 2 would start a, the divisor, at 0.
    variablesDefinitions.emplace_back("a", VariableRange{max / 2, max});
    variablesDefinitions.emplace_back("b", VariableRange{1, max});
}

}  // namespace sumcross
