#pragma once
// Equation template "a*b=x": a product of two operands.

#include <cstdint>

#include "game/MathDef.h"

namespace sumcross {

class Multiply2MathDef : public MathDef {
public:
    /// `max` sets the ranges (first max / 2 or 1, count max); the catalogue passes 4 x difficulty.
    explicit Multiply2MathDef(int32_t max);
};

}  // namespace sumcross
