#pragma once
// Level kind: one sum of three operands.

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class AdditionAdvanced : public LevelDef {
public:
    /// Id "++" + difficulty, templates built with max = 4 x difficulty.
    explicit AdditionAdvanced(int32_t difficulty);
};

}  // namespace sumcross
