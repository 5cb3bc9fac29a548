#pragma once
// What the puzzle board says to a screen reader (platform::ScreenReader), when something
// happens: the level on entry, the cell under the keyboard cursor with its equations, each tile
// placed, each equation that turns true, the win. Equations are named as a player reads them:
// the level's horizontal equations are rows, its vertical ones columns, each counted from 1 in
// the level's order ("row 2", "column 1"); a cell reads as its tile's symbol in words or
// "blank" ("5 plus blank equals 7").

#include <cstddef>
#include <string>

namespace sumcross {

class LevelDef;
class PlaceHolder;

class BoardWords {
public:
    /// "row 2" or "column 1": equation `index` of the board on screen.
    static std::string EquationName(std::size_t index);
    /// "5 plus blank equals 7": equation `index` as it stands.
    static std::string EquationText(std::size_t index);
    /// A symbol in words: "5", "plus", "minus", "times", "divided by", "equals".
    static std::string SymbolWords(char symbol);

    static void LevelEntered(const LevelDef& level);
    /// Every equation through `cell`: "row 2: 5 plus blank equals 7; column 1: ...".
    static void CursorOn(const PlaceHolder& cell);
    static void Placed(const PlaceHolder& cell, char symbol);
    static void EquationTurnedTrue(std::size_t index);
    static void Won();
};

}  // namespace sumcross
