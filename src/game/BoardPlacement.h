#pragma once
// Which tile lies in which cell of a level's board, kept beside the level's save so a board left
// half-solved comes back as the player left it. Key "level." + id + ".placement"; the GameSave
// itself is not touched.
//
// JSON form: {"board":[equation strings],"cells":{"x,y":"c",...}}. The board's strings tie the
// placement to the board it was made on: a placement of another board does not fit.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/SymbolMap.h"

namespace sumcross {

class LevelDef;

class BoardPlacement {
public:
    static std::string Key(std::string_view levelId);

    /// Stores `cells` (cell -> character of the tile in it) as the placement of `board` on the
    /// board played now (PlayedBoard::PlacementKey: the mode's, else the stored current
    /// level's), durably. An empty placement deletes the key.
    static void Store(const std::vector<std::string>& board, const SymbolMap& cells);
    /// Deletes the placement of the board played now.
    static void Delete();

    /// The stored placement of the board played now when it fits `board` on `level`: made
    /// on the same equation strings, every cell a cell of the board, no character placed more
    /// often than the board has tiles of it. None when there is none; a placement that does
    /// not fit is logged as a warning (once per run) and ignored. A placement that would win
    /// the board as it stands comes back with its last cell empty, so that no win comes
    /// without a move; a full board with a false equation comes back whole.
    static std::optional<SymbolMap> Load(const LevelDef& level,
                                         const std::vector<std::string>& board);

    /// The JSON text of a placement, and its reading (none, with `error`, when the text is not
    /// of that shape).
    static std::string ToJson(const std::vector<std::string>& board, const SymbolMap& cells);
    static std::optional<std::pair<std::vector<std::string>, SymbolMap>> FromJson(
        std::string_view text, std::string* error);
};

}  // namespace sumcross
