#pragma once
// The direction in which an equation is written on the grid; stored as its number.

#include <cstdint>

namespace sumcross {

enum class Orientation : int32_t {
    HORIZONTAL = 0,  ///< Left to right: character i at (x0 + i, y0).
    VERTICAL = 1,    ///< Top to bottom: character i at (x0, y0 + i).
};

}  // namespace sumcross
