#pragma once
// Level kind: three separate sums, one above the other.

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class AdditionThreeLines : public LevelDef {
public:
    /// Id "+++" + difficulty, templates built with max = 4 x difficulty.
    explicit AdditionThreeLines(int32_t difficulty);
};

}  // namespace sumcross
