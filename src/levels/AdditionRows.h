#pragma once
// The layout shared by the two- and three-line addition levels: separate sums, one per row.

#include <cstdint>
#include <vector>

#include "game/EquationDef.h"

namespace sumcross {

/// `rows` horizontal equations at (0, 0), (0, 2), (0, 4), ..., each with its own
/// Add2MathDef(4 × difficulty).
std::vector<EquationDef> AdditionRows(int32_t difficulty, int rows);

}  // namespace sumcross
