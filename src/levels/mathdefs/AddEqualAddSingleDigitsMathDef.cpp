/*
 * Sets up two equal sums and solves for the last term: a = 7, b = 5, c = 4 gives x = 8.
 */
#include "levels/mathdefs/AddEqualAddSingleDigitsMathDef.h"

namespace sumcross {

AddEqualAddSingleDigitsMathDef::AddEqualAddSingleDigitsMathDef() {
    template_ = "a+b=c+x";
    solution = "a+b-c";
    variablesDefinitions.emplace_back("a", VariableRange{1, 9});
    variablesDefinitions.emplace_back("b", VariableRange{1, 9});
    variablesDefinitions.emplace_back("c", VariableRange{1, 9});
}

}  // namespace sumcross
