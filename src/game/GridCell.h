#pragma once
// A cell of the puzzle grid: x grows to the right, y downwards, in whole cells from (0, 0).

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "game/Orientation.h"

namespace sumcross {

struct GridCell {
    int32_t x = 0;
    int32_t y = 0;

    /// The cell of character `index` (from 0) of an equation whose first character lies in
    /// `start` and that is written in `orientation`.
    static constexpr GridCell OfCharacter(GridCell start, Orientation orientation, int32_t index) {
        return orientation == Orientation::HORIZONTAL ? GridCell{start.x + index, start.y}
                                                      : GridCell{start.x, start.y + index};
    }

    friend constexpr auto operator<=>(const GridCell&, const GridCell&) = default;
};

}  // namespace sumcross

template <>
struct std::hash<sumcross::GridCell> {
    size_t operator()(const sumcross::GridCell& cell) const noexcept {
        const uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(cell.x)) << 32) |
                                static_cast<uint32_t>(cell.y);
        return std::hash<uint64_t>{}(packed);
    }
};
