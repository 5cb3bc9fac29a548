/*
 * Describes a+b=x with a+b as the formula for x, which peaks at 9+9=18.
 */
#include "levels/mathdefs/AddSingleDigitsMathDef.h"

namespace sumcross {

AddSingleDigitsMathDef::AddSingleDigitsMathDef() {
    template_ = "a+b=x";
    solution = "a+b";
    variablesDefinitions.emplace_back("a", VariableRange{1, 9});
    variablesDefinitions.emplace_back("b", VariableRange{1, 9});
}

}  // namespace sumcross
