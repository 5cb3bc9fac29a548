#pragma once
// Level kind: one equation mixing plus and minus, from either of two templates.

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class AddTakeAway : public LevelDef {
public:
    /// Id "+-" + difficulty, templates built with max = 4 x difficulty.
    explicit AddTakeAway(int32_t difficulty);
};

}  // namespace sumcross
