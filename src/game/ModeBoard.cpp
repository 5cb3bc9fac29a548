/*
 * Converts play modes to and from their names and turns a graded board into a ModeBoard. Of splits
 * each equation: its cells go into a template-free LevelDef, its text into `solution` at the same
 * index.
 */
#include "game/ModeBoard.h"

namespace sumcross {

namespace {
constexpr std::string_view ENDLESS_PREFIX = "endless:";
}

std::string PlayMode::Name() const {
    return daily ? std::string("daily") : std::string(ENDLESS_PREFIX).append(TierName(tier));
}

std::optional<PlayMode> PlayMode::Parse(std::string_view text) {
    if (text == "daily") {
        // The default PlayMode is the daily one, so a parsed "daily" equals PlayMode{}.
        return PlayMode{};
    }
    if (!text.starts_with(ENDLESS_PREFIX)) {
        return std::nullopt;
    }
    // "endless:hard" leaves "hard" to parse.
    const std::optional<Tier> tier = ParseTier(text.substr(ENDLESS_PREFIX.size()));
    if (!tier) {
        return std::nullopt;
    }
    return PlayMode{.daily = false, .tier = *tier};
}

ModeBoard ModeBoard::Of(PlayMode mode, CivilDate date, const GradedBoard& board) {
    auto layout = std::make_shared<LevelDef>();
    layout->levelId = mode.Name();
    layout->name = mode.Name();
    ModeBoard result;
    result.mode = mode;
    result.date = date;
    result.tier = board.tier;
    result.seed = board.seed;
    for (const BoardEquation& equation : board.equations) {
        EquationDef def;
        def.position = equation.position;
        def.orientation = equation.orientation;
        layout->equations.push_back(std::move(def));
        result.solution.push_back(equation.text);
    }
    // Filled while still mutable, then shared as const; copies of the ModeBoard refer to the same
    // layout.
    result.layout = std::move(layout);
    return result;
}

}  // namespace sumcross
