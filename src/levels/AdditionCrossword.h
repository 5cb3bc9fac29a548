#pragma once
// Level kind: a 3 x 3 crossword of digit sums, played from fixed puzzles.

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class AdditionCrossword : public LevelDef {
public:
    AdditionCrossword();

    /// The fixed puzzles of this level, a new list on every call.
    PuzzleList GetPreGeneratedMathStrings() const override;
    size_t PreGeneratedCount() const override;
    EquationStrings PreGeneratedPuzzle(size_t index) const override;
};

}  // namespace sumcross
