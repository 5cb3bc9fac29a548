#pragma once
// TEMPORARY stand-in.
#include "game/graded/CivilDate.h"
#include "game/graded/GradedBoard.h"
namespace sumcross {
Tier DailyTier(CivilDate);
GradedBoard DailyBoard(CivilDate);
}  // namespace sumcross
