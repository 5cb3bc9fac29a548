#include "game/SavedBoard.h"

#include <algorithm>

#include "game/LevelDef.h"
#include "game/SymbolMap.h"
#include "game/UserData.h"
#include "platform/core/Log.h"

namespace sumcross {

namespace {
bool IsEquationCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '*' || c == '/' || c == '=';
}
}  // namespace

std::optional<std::string> SavedBoard::Problem(const LevelDef& level,
                                               const std::vector<std::string>& strings) {
    if (strings.size() != level.equations.size()) {
        return "it holds " + std::to_string(strings.size()) + " equations, the level has " +
               std::to_string(level.equations.size());
    }
    SymbolMap cells;
    for (size_t i = 0; i < strings.size(); ++i) {
        const std::string& s = strings[i];
        if (s.empty() || !std::all_of(s.begin(), s.end(), IsEquationCharacter) ||
            std::count(s.begin(), s.end(), '=') != 1) {
            return "\"" + s + "\" is not an equation";
        }
        for (size_t j = 0; j < s.size(); ++j) {
            const GridCell cell = level.equations[i].CellOf(static_cast<int32_t>(j));
            const std::optional<char> there = cells.Get(cell);
            if (there && *there != s[j]) {
                return "its equations disagree where they cross";
            }
            cells.Set(cell, s[j]);
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> SavedBoard::Load(const LevelDef& level) {
    std::optional<GameSave> save = UserData::GetGameSave(UserData::GetCurrentLevel());
    if (!save) {
        return std::nullopt;
    }
    if (!save->equationStrings) {
        return std::nullopt;  // a save without an array means a new board, as for no save
    }
    if (std::optional<std::string> problem = Problem(level, *save->equationStrings)) {
        platform::LogWarning("Stored board of level " + level.levelId +
                             " is not used: " + *problem);
        return std::nullopt;
    }
    return save->equationStrings;
}

}  // namespace sumcross
