#pragma once
// TEMPORARY stand-in.
#include "game/graded/GradedBoard.h"
namespace sumcross {
GradedBoard GenerateBoard(Tier tier, uint64_t seed);
}
