#pragma once
// The placement of one equation of a level: where its first character lies, which way it is
// written, and the templates it may be generated from.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/GridCell.h"
#include "game/MathDef.h"
#include "game/Orientation.h"

namespace sumcross {

class EquationDef {
public:
    EquationDef() = default;

    /// Owned templates; the generator picks one at random per candidate. Never empty in the
    /// catalogue.
    std::vector<std::unique_ptr<MathDef>> mathDefs;
    /// Cell of the first character.
    GridCell position{0, 0};
    Orientation orientation = Orientation::HORIZONTAL;
    /// Unused by the game; kept at 0.
    int32_t pivot = 0;

    /// The cell of character `index` of this equation's string.
    GridCell CellOf(int32_t index) const {
        return GridCell::OfCharacter(position, orientation, index);
    }
};

}  // namespace sumcross
