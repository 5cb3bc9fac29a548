/*
 * Builds the screen reader's sentences from the state at the moment of the call. Names come from
 * the current level's definition and texts from the tiles linked on the engine's board; both use
 * the same index, so the two equation lists must be in the same order. CursorOn and Placed share
 * EquationsThrough, and since that reads the links as they stand, Placed has to be called after
 * the link is made.
 */
#include "board/BoardWords.h"

#include <algorithm>

#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/engine/GameEngine.h"
#include "platform/core/ScreenReader.h"

namespace sumcross {

namespace {

// Null without a GameEngine; the callers then say less instead of failing.
const std::vector<Equation>* Board() {
    const GameEngine* engine = GameEngine::Instance();
    return engine != nullptr ? &engine->equations : nullptr;
}

bool Through(const Equation& equation, const PlaceHolder& cell) {
    // Compares addresses, so a cell shared by a row and a column is found in both.
    return std::find(equation.begin(), equation.end(), &cell) != equation.end();
}

/// The equations through `cell`, named and read: "row 2: 5 plus blank equals 7".
std::string EquationsThrough(const PlaceHolder& cell) {
    std::string words;
    const std::vector<Equation>* board = Board();
    for (std::size_t i = 0; board != nullptr && i < board->size(); ++i) {
        if (Through((*board)[i], cell)) {
            if (!words.empty()) {
                words += "; ";
            }
            words += BoardWords::EquationName(i);
            words += ": ";
            words += BoardWords::EquationText(i);
        }
    }
    return words;
}

}  // namespace

std::string BoardWords::EquationName(std::size_t index) {
    const LevelDef* level = LevelManager::currentLevel;
    if (level == nullptr || index >= level->equations.size()) {
        // With no level, or an index past its equations, the name is a plain number counted from
        // 1: index 2 reads "equation 3".
        return "equation " + std::to_string(index + 1);
    }
    const Orientation orientation = level->equations[index].orientation;
    // Counts the earlier equations that run the same way. In a level ordered horizontal, vertical,
    // horizontal, index 2 has one horizontal equation before it and becomes "row 2", while index 1
    // has no vertical one before it and becomes "column 1".
    const auto sameWay = std::count_if(
        level->equations.begin(), level->equations.begin() + static_cast<std::ptrdiff_t>(index),
        [orientation](const EquationDef& e) { return e.orientation == orientation; });
    std::string name = orientation == Orientation::HORIZONTAL ? "row " : "column ";
    name += std::to_string(sameWay + 1);
    return name;
}

std::string BoardWords::EquationText(std::size_t index) {
    const std::vector<Equation>* board = Board();
    if (board == nullptr || index >= board->size()) {
        return "";
    }
    std::string words;
    for (const PlaceHolder* cell : (*board)[index]) {
        // A tile that has been destroyed reads null here, so its cell is spoken as blank.
        const MathObject* tile = cell->linkedMathObject.Get();
        if (!words.empty()) {
            words += ' ';
        }
        words += tile != nullptr ? SymbolWords(tile->MathSymbol) : std::string("blank");
    }
    return words;
}

std::string BoardWords::SymbolWords(char symbol) {
    switch (symbol) {
        case '+':
            return "plus";
        case '-':
            return "minus";
        case '*':
            return "times";
        case '/':
            return "divided by";
        case '=':
            return "equals";
        default:
            // Digits need no translation and pass through as a single character, as does a symbol
            // without a case above.
            return std::string(1, symbol);
    }
}

void BoardWords::LevelEntered(const LevelDef& level) {
    const std::vector<Equation>* board = Board();
    const std::size_t count = board != nullptr ? board->size() : 0;
    platform::ScreenReader::Say("Level " + level.name + ": " + std::to_string(count) +
                                (count == 1 ? " equation" : " equations") +
                                " to fill. Arrow keys move the cursor over the cells; type a "
                                "digit or sign to place its tile.");
}

void BoardWords::CursorOn(const PlaceHolder& cell) {
    platform::ScreenReader::Say(EquationsThrough(cell));
}

void BoardWords::Placed(const PlaceHolder& cell, char symbol) {
    platform::ScreenReader::Say(SymbolWords(symbol) + " placed. " + EquationsThrough(cell));
}

void BoardWords::EquationTurnedTrue(std::size_t index) {
    platform::ScreenReader::Say(EquationName(index) + " is true: " + EquationText(index));
}

void BoardWords::Won() {
    platform::ScreenReader::Say("Solved! Every equation is true.");
}

}  // namespace sumcross
