#pragma once
// Level kind: a 4 x 4 crossword of "a+b=c+x" equations, played from fixed puzzles.

#include <cstdint>

#include "game/LevelDef.h"

namespace sumcross {

class AdditionBigCrossword : public LevelDef {
public:
    AdditionBigCrossword();

    /// The fixed puzzles of this level, a new list on every call.
    PuzzleList GetPreGeneratedMathStrings() const override;
    size_t PreGeneratedCount() const override;
    EquationStrings PreGeneratedPuzzle(size_t index) const override;
};

}  // namespace sumcross
