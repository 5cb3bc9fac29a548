#pragma once
// Equation template "x-a+b=c": x is computed, so draws with a negative x are discarded.

#include <cstdint>

#include "game/MathDef.h"

namespace sumcross {

class AddTakeAwayMathDef : public MathDef {
public:
    /// `max` sets the ranges (first max / 2 or 1, count max); the catalogue passes 4 x difficulty.
    explicit AddTakeAwayMathDef(int32_t max);
};

}  // namespace sumcross
