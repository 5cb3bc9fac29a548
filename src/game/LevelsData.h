#pragma once
// The catalogue of every level of the game and the level graph. Built once, on first use, and
// never changed afterwards; the levels live until the program ends. Main thread only.

#include <memory>
#include <string_view>
#include <vector>

namespace sumcross {

class LevelDef;

class LevelsData {
public:
    /// Owning list of levels in catalogue order.
    using LevelList = std::vector<std::unique_ptr<LevelDef>>;

    /// The catalogue itself (the same object on every call); callers only read it.
    static const LevelList& GetAllLevels();

    /// The first level whose id equals `levelId` byte for byte (case-sensitive), or nullptr.
    /// The pointer stays valid for the whole run.
    static const LevelDef* GetLevelById(std::string_view levelId);

    /// Builds a new, independent catalogue: the 36 levels in order with their next levels
    /// (which point into the returned list).
    static LevelList GenerateLevelsData();
};

}  // namespace sumcross
