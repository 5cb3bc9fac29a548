#pragma once
// Where a rectangle can go: the spot nearest to a wanted one at which a rectangle of a given
// half size lies inside bounds and clear of a set of boxes. Serves the keep-out slides of loose
// tiles and the camera fit that moves the board clear of the HUD. World units throughout.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "board/MathLoader.h"

namespace sumcross {

class FreeSpot {
public:
    /// The centre nearest to `want` at which a rectangle of half size `half` lies inside
    /// `bounds` and overlaps no box of `keepOut`: `want` itself (brought inside) when that is
    /// clear, else one with each coordinate either that of `want` or `gap` past an edge of a box
    /// (the nearest free spot is among those combinations, also in a corner between two
    /// boxes). Null when none is clear or the rectangle is larger than `bounds`.
    static std::optional<glm::vec2> Nearest(glm::vec2 want, glm::vec2 half,
                                            const MathLoader::Box& bounds,
                                            const std::vector<MathLoader::Box>& keepOut, float gap);
    /// `want` moved the least so that the rectangle lies inside `bounds` (centred on `bounds`
    /// along an axis where it is larger).
    static glm::vec2 Inside(glm::vec2 want, glm::vec2 half, const MathLoader::Box& bounds);
    /// The rectangle of half size `half` centred on `centre`.
    static MathLoader::Box Around(glm::vec2 centre, glm::vec2 half);
};

}  // namespace sumcross
