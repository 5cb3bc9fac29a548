#pragma once
// Level kind: two separate sums, one above the other.

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class AdditionTwoLines : public LevelDef {
public:
    /// Id "+ +" + difficulty, templates built with max = 4 x difficulty.
    explicit AdditionTwoLines(int32_t difficulty);
};

}  // namespace sumcross
