/*
 * Supplies the defaults a level kind falls back on: an empty puzzle list, which makes
 * MathGenerator generate the strings, and a builder for one-equation layouts.
 */
#include "game/LevelDef.h"

namespace sumcross {

PuzzleList LevelDef::GetPreGeneratedMathStrings() const {
    return {};
}

std::vector<EquationDef> LevelDef::CreateSingleEquation(
    std::vector<std::unique_ptr<MathDef>> mathDefs) {
    std::vector<EquationDef> equations(1);
    equations[0].mathDefs = std::move(mathDefs);
    equations[0].position = GridCell{0, 0};
    equations[0].orientation = Orientation::HORIZONTAL;
    return equations;
}

}  // namespace sumcross
