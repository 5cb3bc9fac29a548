#pragma once
// TEMPORARY stand-in for the graded board interface until it lands on main.
#include <cstdint>
#include <string>
#include <vector>

#include "game/GridCell.h"
#include "game/Orientation.h"
#include "game/graded/Tier.h"

namespace sumcross {
struct BoardEquation {
    GridCell position;
    Orientation orientation;
    std::string text;
};
struct GradedBoard {
    Tier tier;
    uint64_t seed;
    std::vector<BoardEquation> equations;
    int32_t cells;
    int32_t rating;
};
std::string BoardJson(const GradedBoard&);
}  // namespace sumcross
