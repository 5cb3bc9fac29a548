#pragma once
// Starting the daily board and endless play, beside LevelManager: which mode board the puzzle
// scene plays, today's date, and each tier's stored sequence of seeds. A mode board never reads
// or writes "currentLevel" or a level's key; what it keeps goes under "mode." keys.

#include <cstdint>
#include <optional>

#include "game/ModeBoard.h"

namespace sumcross {

class ModeManager {
public:
    /// The mode board being played; none while a level is played (LevelManager::LoadLevel
    /// clears it).
    static inline std::optional<ModeBoard> currentBoard;

    /// Today's local date, or the date fixed for this run.
    static CivilDate Today();
    /// --today: fixes the date for the run (none: the clock's local date again).
    static void OverrideToday(std::optional<CivilDate> date);

    /// Plays today's daily board.
    static void LoadDaily();
    /// Plays the tier's current board of the player's own sequence.
    static void LoadEndless(Tier tier);
    /// After an endless win: the tier's next seed, stored, then its board.
    static void LoadNextEndless();
    /// Plays `mode` (today's daily board, or the tier's current board).
    static void Load(PlayMode mode);

    /// The tier's current seed: stored under the mode's "seed" part; a first start draws one
    /// from the random source (so each player has a sequence of their own) and stores it.
    static uint64_t EndlessSeed(Tier tier);
};

}  // namespace sumcross
