// The fixed puzzles of "+#" and "+#+": the crossword rules on every puzzle, and the hand-picked
// ones at their places.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/LevelsData.h"
#include "levels/AdditionBigCrossword.h"
#include "levels/AdditionCrossword.h"
#include "platform/eval/ExpressionEvaluator.h"

namespace sumcross {
namespace {

// Checks every stored puzzle of two crossword levels against rules of arithmetic and layout, then
// pins a few puzzles by content and compares the ways of reading them. CASES holds the limits for
// each level, and CheckRules applies them to one puzzle at a time, using Numbers to split a string
// at its signs. Puzzle strings and the level's equations are matched by index, so both must keep
// the same order.
std::vector<std::string> Numbers(const std::string& math) {
    // Begins with one empty number and opens another at each character that is not a digit:
    // "8+4=12" becomes "8", "4", "12". A leading sign or two signs in a row leave an empty entry,
    // which CheckRules refuses.
    std::vector<std::string> numbers(1);
    for (const char c : math) {
        if (c >= '0' && c <= '9') {
            numbers.back() += c;
        } else {
            numbers.emplace_back();
        }
    }
    return numbers;
}

struct CrosswordCase {
    const char* id;
    size_t rows;  // rows and columns; strings are rows but the last, columns, last row
    // Length with a one-digit last number; a two-digit one adds a character, as in "8+4=12" with 6
    // against 5.
    size_t length;
    size_t operands;  // numbers in a string
    // Applies to each number but the last, which has only the upper limit below.
    int lowestOperand;
    int highestLastNumber;
};

// Rules: every string true and of the level's form; row r and column c agree in (2c, 2r); a
// number of two digits only at the end; no other shared cell.
void CheckRules(const CrosswordCase& c, const LevelDef& level, const EquationStrings& puzzle) {
    ASSERT_EQ(puzzle.size(), c.rows * 2);
    // Must hold before the loops, which use a puzzle index to read level.equations.
    ASSERT_EQ(puzzle.size(), level.equations.size());
    std::vector<const std::string*> rows;
    std::vector<const std::string*> columns;
    for (size_t i = 0; i < puzzle.size(); ++i) {
        const EquationDef& equation = level.equations[i];
        (equation.orientation == Orientation::HORIZONTAL ? rows : columns).push_back(&puzzle[i]);
    }
    // Splitting by orientation keeps the order, so entry r of rows is row r even though the last
    // row is stored after the columns.
    ASSERT_EQ(rows.size(), c.rows);
    ASSERT_EQ(columns.size(), c.rows);

    // Maps each grid cell to the strings that cover it, to find shared cells afterwards.
    std::map<GridCell, std::vector<size_t>> owners;
    for (size_t i = 0; i < puzzle.size(); ++i) {
        const std::string& math = puzzle[i];
        SCOPED_TRACE("string \"" + math + "\"");
        ASSERT_TRUE(platform::ExpressionEvaluator::Evaluate(math).IsTrue());
        ASSERT_TRUE(math.size() == c.length || math.size() == c.length + 1);
        const std::vector<std::string> numbers = Numbers(math);
        ASSERT_EQ(numbers.size(), c.operands);
        for (size_t n = 0; n < numbers.size(); ++n) {
            // Comes first because the next checks read the first character and call stoi, which
            // throws on an empty string.
            ASSERT_FALSE(numbers[n].empty());
            ASSERT_TRUE(numbers[n] == "0" || numbers[n][0] != '0');
            const int value = std::stoi(numbers[n]);
            if (n + 1 < numbers.size()) {
                ASSERT_EQ(numbers[n].size(), 1u);
                ASSERT_GE(value, c.lowestOperand);
            } else {
                ASSERT_LE(value, c.highestLastNumber);
            }
        }
        for (size_t k = 0; k < math.size(); ++k) {
            owners[level.equations[i].CellOf(static_cast<int32_t>(k))].push_back(i);
        }
    }
    for (size_t r = 0; r < c.rows; ++r) {
        for (size_t col = 0; col < c.rows; ++col) {
            // In the first "+#" puzzle, row 0 is "8+4=12" and column 1 is "4+9=13": character 2 of
            // the row and character 0 of the column are both '4'. The highest index, 2 * (rows -
            // 1), is 4 or 6 and fits the shortest allowed string.
            EXPECT_EQ((*rows[r])[2 * col], (*columns[col])[2 * r])
                << "row " << r << " column " << col;
        }
    }
    for (const auto& [cell, strings] : owners) {
        if (strings.size() < 2) {
            continue;
        }
        EXPECT_EQ(strings.size(), 2u);
        // The second digit of a long last number in "+#" has index 5, an odd place, so no other
        // string may use its cell.
        EXPECT_TRUE(cell.x % 2 == 0 && cell.y % 2 == 0 && cell.x < 2 * int(c.rows) &&
                    cell.y < 2 * int(c.rows))
            << "cell " << cell.x << "," << cell.y << " shared outside a crossing";
        // Two parallel strings lying over each other would also give two owners, so the directions
        // must differ.
        EXPECT_NE(level.equations[strings[0]].orientation, level.equations[strings[1]].orientation);
    }
}

// "+#" has strings like "1+1=2", whose last number can reach 9+9=18. "+#+" has strings like
// "2+7=5+4", with four numbers and 0 allowed as an operand.
const CrosswordCase CASES[] = {
    {"+#", 3, 5, 3, 1, 18},
    {"+#+", 4, 7, 4, 0, 15},
};

TEST(CrosswordPuzzles, EveryPuzzleKeepsTheRulesAndAllAreDistinct) {
    for (const CrosswordCase& c : CASES) {
        const LevelDef* level = LevelsData::GetLevelById(c.id);
        ASSERT_NE(level, nullptr);
        const PuzzleList puzzles = level->PreGeneratedMathStrings();
        ASSERT_EQ(puzzles.size(), 50u);
        for (size_t i = 0; i < puzzles.size(); ++i) {
            SCOPED_TRACE(std::string(c.id) + " puzzle " + std::to_string(i + 1));
            CheckRules(c, *level, puzzles[i]);
        }
        // A set drops equal puzzles, so a repeated one would make it smaller than the list.
        EXPECT_EQ(std::set<EquationStrings>(puzzles.begin(), puzzles.end()).size(), puzzles.size());
    }
}

TEST(CrosswordPuzzles, TellingPuzzlesStandAtTheirPlaces) {
    const PuzzleList crossword = AdditionCrossword().GetPreGeneratedMathStrings();
    EXPECT_EQ(crossword[0],
              (EquationStrings{"8+4=12", "2+9=11", "8+2=10", "4+9=13", "1+1=2", "1+1=2"}));
    EXPECT_EQ(crossword[1],
              (EquationStrings{"4+2=6", "8+4=12", "4+8=12", "2+4=6", "6+1=7", "1+6=7"}));
    EXPECT_EQ(crossword[3],
              (EquationStrings{"1+2=3", "6+2=8", "1+6=7", "2+2=4", "3+8=11", "7+4=11"}));
    const PuzzleList big = AdditionBigCrossword().GetPreGeneratedMathStrings();
    EXPECT_EQ(big[0], (EquationStrings{"2+7=5+4", "5+2=4+3", "3+7=8+2", "2+5=3+4", "7+2=7+2",
                                       "5+4=8+1", "4+3=2+5", "4+2=1+5"}));
    EXPECT_EQ(big[2], (EquationStrings{"9+3=2+10", "7+2=7+2", "6+4=8+2", "9+7=6+10", "3+2=4+1",
                                       "2+7=8+1", "1+2=2+1", "1+1=1+1"}));
}

TEST(CrosswordPuzzles, EveryCallGivesAFreshEqualList) {
    const LevelDef* level = LevelsData::GetLevelById("+#");
    PuzzleList first = level->GetPreGeneratedMathStrings();
    const PuzzleList untouched = level->GetPreGeneratedMathStrings();
    // Changes both a string and the length of the first list; if calls shared storage, the next
    // call would show it.
    first[0][0] = "changed";
    first.pop_back();
    EXPECT_EQ(level->GetPreGeneratedMathStrings(), untouched);
    // Ties the comparison to a known string, so two lists altered alike would not pass.
    EXPECT_EQ(untouched[0][0], "8+4=12");
}

// A pick reads one puzzle by index instead of the whole list: the same puzzles, and an index
// past the end is refused rather than read.
TEST(CrosswordPuzzles, OnePuzzleByIndexIsThatOfTheList) {
    for (const CrosswordCase& c : CASES) {
        SCOPED_TRACE(c.id);
        const LevelDef* level = LevelsData::GetLevelById(c.id);
        const PuzzleList puzzles = level->GetPreGeneratedMathStrings();
        ASSERT_EQ(level->PreGeneratedCount(), puzzles.size());
        for (size_t i = 0; i < puzzles.size(); ++i) {
            EXPECT_EQ(level->PreGeneratedPuzzle(i), puzzles[i]) << "puzzle " << i;
        }
        // The size itself is the first index past the end, the nearest one that must throw.
        EXPECT_THROW(level->PreGeneratedPuzzle(puzzles.size()), std::out_of_range);
    }
    EXPECT_EQ(LevelsData::GetLevelById("+1")->PreGeneratedCount(), 0u);
}

}  // namespace
}  // namespace sumcross
