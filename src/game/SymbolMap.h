#pragma once
// Which character stands in which grid cell, for the equations placed so far.
// A small flat map: a puzzle covers a few dozen cells, so a linear search beats hashing, and
// entries keep the order in which their cells were first written.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/GridCell.h"

namespace sumcross {

class SymbolMap {
public:
    using Entry = std::pair<GridCell, char>;

    /// Stores `symbol` in `cell`, replacing what was there (the cell keeps its place in order).
    void Set(GridCell cell, char symbol);
    /// The character in `cell`, or none when nothing was written there.
    std::optional<char> Get(GridCell cell) const;
    bool Contains(GridCell cell) const { return Get(cell).has_value(); }

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    void Reserve(size_t count) { entries_.reserve(count); }

    /// Entries in insertion order.
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    bool operator==(const SymbolMap&) const = default;

private:
    std::vector<Entry> entries_;
};

class LevelDef;

/// The character of every cell that the equations cover; a cell shared by two equations keeps
/// the character of the earlier one.
SymbolMap CreateSymbolsMap(const LevelDef& level, const std::vector<std::string>& equationStrings);

}  // namespace sumcross
