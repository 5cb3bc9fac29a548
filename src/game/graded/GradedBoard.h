#pragma once
// A generated board of known difficulty: its equations as the board builder places them, and
// the one-line JSON that the generate and daily commands print and the solve command reads:
//   {"tier":"hard","seed":7,"equations":[{"position":[0,0],"orientation":0,"text":"8+4=12"}],
//    "cells":6,"rating":3}

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/GridCell.h"
#include "game/Orientation.h"
#include "game/graded/Tier.h"
#include "platform/core/Status.h"

namespace sumcross {

/// One equation of a board: where its first character lies, its direction and its text.
struct BoardEquation {
    GridCell position;
    Orientation orientation = Orientation::HORIZONTAL;
    std::string text;

    bool operator==(const BoardEquation&) const = default;
};

struct GradedBoard {
    Tier tier = Tier::Easy;
    uint64_t seed = 0;                     ///< with the tier, all the board was drawn from
    std::vector<BoardEquation> equations;  ///< in the order a level's equation strings use
    int32_t cells = 0;                     ///< distinct grid cells, so also the number of tiles
    int32_t rating = 0;                    ///< the solver's rating (see Solver.h)

    bool operator==(const GradedBoard&) const = default;
};

/// The board as one line of JSON, keys in the order above, no trailing newline.
std::string BoardJson(const GradedBoard& board);

/// A board from a line as BoardJson writes it. "equations" is required (each with "position",
/// "orientation" 0 or 1 and "text"); "tier", "seed", "cells" and "rating" are kept when present
/// and valid, and otherwise left at their defaults. A one-line message for anything else.
platform::Result<GradedBoard> ParseBoardJson(std::string_view line);

/// The equation strings of the board, in order, as a level's board takes them.
std::vector<std::string> BoardTexts(const GradedBoard& board);

}  // namespace sumcross
