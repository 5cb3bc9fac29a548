#pragma once
// Level kind: one difference of two operands.

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class TakeAwayBasics : public LevelDef {
public:
    /// Id "-" + difficulty, templates built with max = 4 x difficulty.
    explicit TakeAwayBasics(int32_t difficulty);
};

}  // namespace sumcross
