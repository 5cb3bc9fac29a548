#pragma once
// Equation template "x/a=b": the dividend is a product, so the division is always exact.

#include <cstdint>

#include "game/MathDef.h"

namespace sumcross {

class Divide2MathDef : public MathDef {
public:
    /// `max` sets the ranges (first max / 2 or 1, count max); the catalogue passes 4 x difficulty.
    explicit Divide2MathDef(int32_t max);
};

}  // namespace sumcross
