#pragma once
// Equation template "a+b=x": a sum of two digits from 1 to 9.

#include <cstdint>

#include "game/MathDef.h"

namespace sumcross {

class AddSingleDigitsMathDef : public MathDef {
public:
    AddSingleDigitsMathDef();
};

}  // namespace sumcross
