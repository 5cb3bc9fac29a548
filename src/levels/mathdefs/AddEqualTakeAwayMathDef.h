#pragma once
// Equation template "x-a=b+c": a difference equal to a sum, all operands from 1.

#include <cstdint>

#include "game/MathDef.h"

namespace sumcross {

class AddEqualTakeAwayMathDef : public MathDef {
public:
    /// `max` sets the ranges (first max / 2 or 1, count max); the catalogue passes 4 x difficulty.
    explicit AddEqualTakeAwayMathDef(int32_t max);
};

}  // namespace sumcross
