#pragma once
// Produces the equation strings of a level: one of its fixed puzzles if it has any, else a new
// random set built from the templates, each equation agreeing with the characters that earlier
// equations put into the cells it crosses. Static and stateless; draws from platform::Random.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/LevelDef.h"

namespace sumcross {

class EquationDef;
class MathDef;
class SymbolMap;

class MathGenerator {
public:
    /// Attempts made with one chosen template before GenerateMath gives up.
    static constexpr int32_t MAX_ATTEMPTS = 10;
    /// Candidates of one equation whose continuation may fail before it gives up.
    static constexpr int32_t MAX_FAILED_CANDIDATES = 15;
    /// Characters of an equation checked for crossings, whatever its length.
    static constexpr int32_t MAX_EQUATION_LENGTH = 20;
    /// Whole-level restarts before a layout is declared unsatisfiable. Catalogue layouts
    /// succeed within a handful.
    static constexpr int32_t MAX_LEVEL_ATTEMPTS = 10000;

    /// A character that an earlier equation already put at `index` of the equation being built.
    struct EquationParam {
        int32_t index = 0;
        char symbol = '\0';

        bool operator==(const EquationParam&) const = default;
    };

    /// A fixed puzzle of the level chosen uniformly if it has any, else GenerateMathStrings.
    static EquationStrings GetMathStrings(const LevelDef& level);

    /// Always generates: one string per equation of `level`, in order. Throws
    /// std::runtime_error naming the level (and logs it) when `maxLevelAttempts` whole-level
    /// attempts all fail, which only a layout whose crossings cannot be satisfied does.
    static EquationStrings GenerateMathStrings(const LevelDef& level,
                                               int32_t maxLevelAttempts = MAX_LEVEL_ATTEMPTS);

    /// Strings for equations `equationIndex` to the end, consistent with `symbolMap` (the
    /// caller's copy, which this call extends), or none. `equationIndex` must be valid.
    static std::optional<EquationStrings> GenerateEquations(
        size_t equationIndex, const std::vector<EquationDef>& levelEquations, SymbolMap symbolMap);

    /// The crossings already in `symbolMap` among the first MAX_EQUATION_LENGTH cells of the
    /// equation, in increasing index order.
    static std::vector<EquationParam> GetEquationParams(const EquationDef& equationDef,
                                                        const SymbolMap& symbolMap);

    /// Writes every character of `generatedMath` into the cell it occupies.
    static void UpdateSymbolMap(SymbolMap& symbolMap, const EquationDef& equationDef,
                                std::string_view generatedMath);

    /// Picks one template of `mathDefs` at random and makes up to MAX_ATTEMPTS attempts with
    /// it. `mathDefs` must not be empty.
    static std::optional<std::string> GenerateMath(
        const std::vector<std::unique_ptr<MathDef>>& mathDefs,
        const std::vector<EquationParam>& equationParams);

    /// One attempt with one template: none when x comes out negative or a crossing is missed.
    static std::optional<std::string> GenerateMath(
        const MathDef& mathDef, const std::vector<EquationParam>& equationParams);

    /// The value of a template's solution after replacement. Anything but a whole number within
    /// 32 bits is a fault of the template and throws std::logic_error.
    static int32_t ComputeMath(std::string_view math);
};

}  // namespace sumcross
