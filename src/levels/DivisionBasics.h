#pragma once
// Level kind: one exact division.

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class DivisionBasics : public LevelDef {
public:
    /// Id "÷" + difficulty, templates built with max = 4 x difficulty.
    explicit DivisionBasics(int32_t difficulty);
};

}  // namespace sumcross
