#pragma once
// A board played outside the level catalogue: the daily board of a date, or a board of endless
// play at a tier. Its layout is a LevelDef of its own (positions and orientations, no templates)
// so the board builder lays it out as it lays out a level; it never names a catalogue level.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/LevelDef.h"
#include "game/graded/CivilDate.h"
#include "game/graded/GradedBoard.h"
#include "game/graded/Tier.h"

namespace sumcross {

/// Which mode: the daily board, or endless play at a tier.
struct PlayMode {
    bool daily = true;
    Tier tier = Tier::Easy;  ///< endless only

    /// "daily" or "endless:" + tier name: the mode's name in keys, statistics and options.
    std::string Name() const;
    /// "daily" or "endless:easy|medium|hard|expert"; none for anything else.
    static std::optional<PlayMode> Parse(std::string_view text);
    bool operator==(const PlayMode&) const = default;
};

struct ModeBoard {
    PlayMode mode;
    /// The daily board's date; for endless play, the day the board was started.
    CivilDate date;
    Tier tier = Tier::Easy;
    uint64_t seed = 0;
    /// The equations' cells (LevelDef::levelId is the mode's name).
    std::shared_ptr<const LevelDef> layout;
    /// The board's solution, one string per equation of `layout`.
    std::vector<std::string> solution;

    /// The board of a graded board, for `mode` on `date`.
    static ModeBoard Of(PlayMode mode, CivilDate date, const GradedBoard& board);
};

}  // namespace sumcross
