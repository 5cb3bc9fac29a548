#pragma once
// Starting levels, and which levels are completed or still locked (derived from the stored
// wins and the level graph on every call).

#include <string>

namespace sumcross {

class LevelDef;

class LevelManager {
public:
    /// The level most recently started in this run; null before the first start.
    static inline const LevelDef* currentLevel = nullptr;

    /// Stores the level as current (durably, first), remembers it, and loads its scene
    /// ("EmptySimple" when the level names none) at the end of the frame.
    static void LoadLevel(const LevelDef& levelDef);
    /// Starts the stored current level; one that the catalogue no longer has falls back to the
    /// first level (logged as a warning).
    static void LoadCurrent();
    /// Stored wins ≥ wins required.
    static bool IsCompleted(const LevelDef& levelDef);
    /// Some level leads here and none of those is completed.
    static bool IsLocked(const LevelDef& levelDef);

    static constexpr const char* DEFAULT_SCENE = "EmptySimple";
};

}  // namespace sumcross
