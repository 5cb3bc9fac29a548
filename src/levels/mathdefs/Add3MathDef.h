#pragma once
// Equation template "a+b+c=x": a sum of three operands from max / 2.

#include <cstdint>

#include "game/MathDef.h"

namespace sumcross {

class Add3MathDef : public MathDef {
public:
    /// `max` sets the ranges (first max / 2 or 1, count max); the catalogue passes 4 x difficulty.
    explicit Add3MathDef(int32_t max);
};

}  // namespace sumcross
