#pragma once
// Equation template "a+b=x": a sum of two operands from max / 2.

#include <cstdint>

#include "game/MathDef.h"

namespace sumcross {

class Add2MathDef : public MathDef {
public:
    /// `max` sets the ranges (first max / 2 or 1, count max); the catalogue passes 4 x difficulty.
    explicit Add2MathDef(int32_t max);
};

}  // namespace sumcross
