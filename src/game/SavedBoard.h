#pragma once
// The stored board of the current level, checked against the level before anything uses it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Status.h"

namespace sumcross {

class EquationDef;
class LevelDef;

class SavedBoard {
public:
    /// The equation strings of the stored board of the stored current level, when they can
    /// be played and won on `level` (see Check). Otherwise none; a stored board that fails is
    /// logged as a warning with the level id and the reason, and the builder replaces it with a
    /// new board. A stored text longer than MaxSaveLength(level) is refused before it is parsed.
    static std::optional<std::vector<std::string>> Load(const LevelDef& level);

    /// Whether `strings` can be played on `level`, else why not: one string per
    /// equation, each of the shape of one of its equation's templates (operators in place,
    /// numbers of the digits their ranges allow, no leading zeros), a true equation by the
    /// expression evaluator, and agreeing in every cell where two equations cross. Linear in
    /// the total length; a string longer than its templates allow is refused unread.
    static platform::Status Check(const LevelDef& level, const std::vector<std::string>& strings);

    /// Longest equation string that one of `equation`'s templates can produce (for an equation
    /// without templates, which only hand-made layouts have, MathGenerator::MAX_EQUATION_LENGTH
    /// and any shape).
    static size_t MaxEquationLength(const EquationDef& equation);
    /// Longest stored text (the compact JSON of a save) that a board of `level` can take.
    static size_t MaxSaveLength(const LevelDef& level);
};

}  // namespace sumcross
