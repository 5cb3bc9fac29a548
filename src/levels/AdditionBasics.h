#pragma once
// Level kind: one sum of two operands.

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class AdditionBasics : public LevelDef {
public:
    /// Id "+" + difficulty, templates built with max = 4 x difficulty.
    explicit AdditionBasics(int32_t difficulty);
};

}  // namespace sumcross
