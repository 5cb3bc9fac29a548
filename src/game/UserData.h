#pragma once
// The player's progress in the preference store: current level, wins per level, unfinished
// boards. No state of its own: every read goes to the store, every write is durable on return.
//
// Keys: "currentLevel", "level." + id + ".wins", "level." + id + ".save"; a level id goes into
// a key unchanged. The setters always address the level stored under "currentLevel".

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/GameSave.h"

namespace sumcross {

class UserData {
public:
    /// The stored current level, or the first catalogue level's id when none is stored.
    static std::string GetCurrentLevel();
    static void SetCurrentLevel(std::string_view currentLevel);

    /// The stored win count of a level; 0 when absent, and 0 with a warning when the stored
    /// count is negative.
    static std::int32_t GetLevelWins(std::string_view levelId);
    static std::int32_t GetLevelWins() { return GetLevelWins(GetCurrentLevel()); }
    /// Stores the win count of the stored current level.
    static void SetLevelWins(std::int32_t levelWins);
    /// Counts one win of the stored current level: its count goes one up in the store itself
    /// (never read here and written back: absent or negative counts give 1, the largest 32-bit
    /// count stays), and its save and placement are deleted, all in one transaction, so a board
    /// is never counted twice and a stop at any moment leaves either the board or the win.
    static void CountWin();

    /// The stored text of a level's board as it is, "" when there is none.
    static std::string GetGameSaveText(std::string_view levelId);
    /// The stored board of a level, or none when there is none. A stored text that cannot be
    /// read gives a save without an array (logged as a warning with the level id); the text
    /// stays in the store until the level's next board is built over it.
    static std::optional<GameSave> GetGameSave(std::string_view levelId);
    static std::optional<GameSave> GetGameSave() { return GetGameSave(GetCurrentLevel()); }
    /// Stores (or, with none, deletes) the board of the stored current level.
    static void SetGameSave(const std::optional<GameSave>& gameSave);

    /// Whether the player has ever placed a tile in a cell (the first-run drag hint then never
    /// shows again). Stored under PLACED_A_TILE_KEY.
    static bool HasPlacedATile();
    static void SetPlacedATile();
    static constexpr const char* PLACED_A_TILE_KEY = "firstRun.placedATile";

    // --- Statistics and modes: keys of their own, never a level's key or "currentLevel" ---
    static constexpr const char* SOLVES_KEY = "stats.solves";
    static constexpr const char* SOLVES_SET_ASIDE_KEY = "stats.solves.setAside";
    static constexpr const char* TOTALS_KEY = "stats.totals";
    static constexpr const char* STREAK_KEY = "stats.streak";
    /// The text stored under one of the statistics keys above, "" when absent.
    static std::string GetStatsText(std::string_view key);
    /// Writes every (key, text) pair and deletes every key of `gone` in one transaction: a
    /// solve's history, totals and streak land together, with what the solved board kept gone.
    static void SetStatsTexts(
        std::initializer_list<std::pair<std::string_view, std::string_view>> texts,
        const std::vector<std::string>& gone = {});

    /// "mode." + mode + "." + part: what a mode ("daily", "endless:hard") keeps, one key per
    /// part, overwritten, so the keys do not grow.
    static std::string ModeKey(std::string_view mode, std::string_view part);
    static std::string GetModeText(std::string_view mode, std::string_view part);
    /// Stores (durably) or, with an empty text, deletes a mode's part.
    static void SetModeText(std::string_view mode, std::string_view part, std::string_view text);

    static std::string WinsKey(std::string_view levelId);
    static std::string SaveKey(std::string_view levelId);
};

}  // namespace sumcross
