#pragma once
// The stored board of the current level, checked against the level before anything uses it.

#include <optional>
#include <string>
#include <vector>

namespace sumcross {

class LevelDef;

class SavedBoard {
public:
    /// The equation strings of the stored board of the stored current level, when they can
    /// be played on `level`: one string per equation, each made of digits, '+', '-', '*', '/'
    /// and exactly one '=', and agreeing in every cell where two equations cross. Otherwise
    /// none; a stored board that fails is logged as a warning with the level id (and left in
    /// the store until a new board overwrites it).
    static std::optional<std::vector<std::string>> Load(const LevelDef& level);

    /// Why `strings` cannot be played on `level`, or none when they can.
    static std::optional<std::string> Problem(const LevelDef& level,
                                              const std::vector<std::string>& strings);
};

}  // namespace sumcross
