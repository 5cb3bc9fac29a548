/*
 * Keeps one character per grid cell in a flat list and fills such a list from equation texts. Set
 * searches before it appends, which keeps each cell unique, so Get can stop at its first match.
 */
#include "game/SymbolMap.h"

#include <algorithm>

#include "game/LevelDef.h"

namespace sumcross {

void SymbolMap::Set(GridCell cell, char symbol) {
    for (Entry& entry : entries_) {
        if (entry.first == cell) {
            entry.second = symbol;
            return;
        }
    }
    entries_.emplace_back(cell, symbol);
}

std::optional<char> SymbolMap::Get(GridCell cell) const {
    for (const Entry& entry : entries_) {
        if (entry.first == cell) {
            return entry.second;
        }
    }
    return std::nullopt;
}

SymbolMap CreateSymbolsMap(const LevelDef& level, const std::vector<std::string>& equationStrings) {
    SymbolMap map;
    // Texts without an equation in the level, or equations without a text, are ignored.
    const size_t count = std::min(equationStrings.size(), level.equations.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string& s = equationStrings[i];
        for (size_t j = 0; j < s.size(); ++j) {
            const GridCell cell = level.equations[i].CellOf(static_cast<int32_t>(j));
            // Set would overwrite, so this check is what lets the earlier equation win at a
            // crossing.
            if (!map.Contains(cell)) {
                map.Set(cell, s[j]);
            }
        }
    }
    return map;
}

}  // namespace sumcross
