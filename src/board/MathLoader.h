#pragma once
// Builds the board of the puzzle scene from a level's equation strings.

#include <string>
#include <vector>

#include "game/SymbolMap.h"

namespace sumcross {

class LevelDef;

class MathLoader {
public:
    /// The character of every cell that the equations cover; a cell shared by two equations
    /// keeps the character of the earlier one. Creates nothing in the scene.
    static SymbolMap CreateSymbolsMap(const LevelDef& level,
                                      const std::vector<std::string>& equationStrings);
};

}  // namespace sumcross
