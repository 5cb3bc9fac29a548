#pragma once
// Level kind: one product of two operands.

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class MultiplyBasics : public LevelDef {
public:
    /// Id "×" + difficulty, templates built with max = 4 x difficulty.
    explicit MultiplyBasics(int32_t difficulty);
};

}  // namespace sumcross
