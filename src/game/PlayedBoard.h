#pragma once
// Which board the puzzle scene serves: the board of a mode (ModeManager::currentBoard) when
// one is started, else the level being played (LevelManager::currentLevel). The builder, the
// win check, hints, the kept placement, autoplay and the scene dump ask here, so a mode board
// reads and writes only its own keys.

#include <optional>
#include <string>
#include <vector>

namespace sumcross {

class LevelDef;
struct ModeBoard;

class PlayedBoard {
public:
    /// The mode board being played, or null while a level is played.
    static const ModeBoard* Mode();
    /// The cells of the board: the mode board's layout, or the current level; null before
    /// either is started.
    static const LevelDef* Layout();
    /// The board's solution: the mode board's strings, or the stored board of the current
    /// level when it fits the level (SavedBoard::Load).
    static std::optional<std::vector<std::string>> Solution();
    /// Where the placement of the board is kept: the mode's "placement" part, or the current
    /// level's placement key.
    static std::string PlacementKey();
    /// 'level "+1"' or "daily board", for log lines.
    static std::string Description();
};

}  // namespace sumcross
