#pragma once
// Room for loose tiles: slots of one tile each, packed row by row into the part of the view
// that no box of a keep-out covers. The camera fit counts them to know whether a board leaves
// room for its tiles; the scatter puts tiles into them when random draws would not find room.
// World units.

#include <vector>

#include <glm/vec2.hpp>

#include "board/MathLoader.h"

namespace sumcross {

class LooseRoom {
public:
    /// Centres of non-overlapping `slot`-sized squares inside `view` that overlap no box of
    /// `keepOut`: rows from the bottom up, each filled from the left, a slot skipping past any box
    /// in its way.
    static std::vector<glm::vec2> Slots(const MathLoader::Box& view,
                                        const std::vector<MathLoader::Box>& keepOut,
                                        glm::vec2 slot);
};

}  // namespace sumcross
