/*
 * Describes a*b=x with the left side itself as the formula for x: a=4, b=3 give 12.
 */
#include "levels/mathdefs/Multiply2MathDef.h"

namespace sumcross {

Multiply2MathDef::Multiply2MathDef(int32_t max) {
    template_ = "a*b=x";
    solution = "a*b";
    variablesDefinitions.emplace_back("a", VariableRange{max / 2, max});
    variablesDefinitions.emplace_back("b", VariableRange{1, max});
}

}  // namespace sumcross
