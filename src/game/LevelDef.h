#pragma once
// One level: its id and name, its equations on the grid and the levels that completing it
// unlocks. Level kinds derive from it and fill the fields in their constructors. Built once with
// the catalogue and never changed afterwards.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/EquationDef.h"

namespace sumcross {

/// The equation strings of one puzzle: string i belongs to `LevelDef::equations[i]`.
using EquationStrings = std::vector<std::string>;
/// A list of complete puzzles.
using PuzzleList = std::vector<EquationStrings>;

class LevelDef {
public:
    LevelDef() = default;
    virtual ~LevelDef() = default;
    LevelDef(const LevelDef&) = delete;
    LevelDef& operator=(const LevelDef&) = delete;

    std::string levelId;
    std::string name;
    /// The scene the level is played in; absent means the default puzzle scene.
    std::optional<std::string> scene;
    int32_t winsRequired = 1;
    std::vector<EquationDef> equations;
    /// Levels unlocked by completing this one, in order; they belong to the catalogue and are
    /// compared by identity. Absent (not empty) for a level that unlocks nothing.
    std::optional<std::vector<const LevelDef*>> nextLevels;

    /// The level's fixed puzzles; a new list on every call. Empty unless a kind overrides it.
    virtual PuzzleList GetPreGeneratedMathStrings() const;
    /// Same as GetPreGeneratedMathStrings(), the overriding version where there is one.
    PuzzleList PreGeneratedMathStrings() const { return GetPreGeneratedMathStrings(); }
    /// The size of that list and one of its puzzles (index below the size), without building
    /// the list: what picking a puzzle needs. Kinds with fixed puzzles override both.
    virtual size_t PreGeneratedCount() const { return GetPreGeneratedMathStrings().size(); }
    virtual EquationStrings PreGeneratedPuzzle(size_t index) const {
        return GetPreGeneratedMathStrings().at(index);
    }

    /// One new horizontal equation at (0, 0) that owns `mathDefs`.
    static std::vector<EquationDef> CreateSingleEquation(
        std::vector<std::unique_ptr<MathDef>> mathDefs);
};

}  // namespace sumcross
