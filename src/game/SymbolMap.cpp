#include "game/SymbolMap.h"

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

}  // namespace sumcross
