#pragma once
// Equation template "x-a=b": a difference written from its sum, so it is never negative.

#include <cstdint>

#include "game/MathDef.h"

namespace sumcross {

class TakeAway2MathDef : public MathDef {
public:
    /// `max` sets the ranges (first max / 2 or 1, count max); the catalogue passes 4 x difficulty.
    explicit TakeAway2MathDef(int32_t max);
};

}  // namespace sumcross
