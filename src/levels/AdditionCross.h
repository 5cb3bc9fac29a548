#pragma once
// Level kind: two sums of digits crossing in their second operand, cell (2, 2).

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class AdditionCross : public LevelDef {
public:
    AdditionCross();
};

}  // namespace sumcross
