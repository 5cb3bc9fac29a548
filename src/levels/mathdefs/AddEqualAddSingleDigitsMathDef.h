#pragma once
// Equation template "a+b=c+x" with digits 1 to 9; draws with a negative x are discarded.

#include <cstdint>

#include "game/MathDef.h"

namespace sumcross {

class AddEqualAddSingleDigitsMathDef : public MathDef {
public:
    AddEqualAddSingleDigitsMathDef();
};

}  // namespace sumcross
