// Grid cells, symbol maps and the plain level definitions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/EquationDef.h"
#include "game/GridCell.h"
#include "game/LevelDef.h"
#include "game/SymbolMap.h"
#include "levels/mathdefs/Add2MathDef.h"
#include "levels/mathdefs/Multiply2MathDef.h"

namespace sumcross {
namespace {

// Gives one cell for each character of the equation, at indices 0 to size minus 1, so the result
// has the same order and length as the text. "8+4=12" has six characters and therefore ends at
// index 5.
std::vector<GridCell> CellsOf(GridCell start, Orientation orientation, const std::string& math) {
    std::vector<GridCell> cells;
    for (size_t i = 0; i < math.size(); ++i) {
        cells.push_back(GridCell::OfCharacter(start, orientation, static_cast<int32_t>(i)));
    }
    return cells;
}

TEST(GridCell, EquationsCoverTheirCellsAndCrossWhereTheyShareOne) {
    const auto row = CellsOf({0, 0}, Orientation::HORIZONTAL, "8+4=12");
    EXPECT_EQ(row.front(), (GridCell{0, 0}));
    EXPECT_EQ(row.back(), (GridCell{5, 0}));
    const auto column = CellsOf({4, 0}, Orientation::VERTICAL, "1+1=2");
    EXPECT_EQ(column.back(), (GridCell{4, 4}));

    // The cross: vertical at (2, 0) and horizontal at (0, 2) share exactly (2, 2), character 2.
    const auto across = CellsOf({0, 2}, Orientation::HORIZONTAL, "3+4=7");
    const auto down = CellsOf({2, 0}, Orientation::VERTICAL, "1+4=5");
    std::vector<GridCell> shared;
    for (const GridCell& cell : across) {
        if (std::find(down.begin(), down.end(), cell) != down.end()) {
            shared.push_back(cell);
        }
    }
    // Asserted rather than expected, because the index comparison below only makes sense once the
    // two equations are known to meet in this single cell.
    ASSERT_EQ(shared, (std::vector<GridCell>{{2, 2}}));
    EXPECT_EQ(across[2], down[2]);
}

TEST(GridCell, OrdersAndHashesByBothCoordinates) {
    // The first coordinate decides even when the second is larger, and only a tie falls through to
    // the second, as the next line checks.
    EXPECT_LT((GridCell{0, 5}), (GridCell{1, 0}));
    EXPECT_LT((GridCell{1, 0}), (GridCell{1, 1}));
    // Four entries with {1, 2} given twice leave three cells. The swapped pair and the negative
    // coordinate must stay distinct from it.
    const std::unordered_set<GridCell> cells{{1, 2}, {2, 1}, {-1, 2}, {1, 2}};
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells.count(GridCell{2, 1}), 1u);
}

TEST(SymbolMap, LaterWriteReplacesAndOrderIsFirstWrite) {
    SymbolMap map;
    EXPECT_FALSE(map.Get({0, 0}).has_value());
    map.Set({2, 0}, '1');
    map.Set({0, 0}, '8');
    // Rewriting a cell changes its symbol but neither adds an entry nor moves it to the end. {2,
    // 0} therefore still comes first, although it sorts after {0, 0}.
    map.Set({2, 0}, '7');
    EXPECT_EQ(map.Size(), 2u);
    EXPECT_EQ(map.Get({2, 0}), '7');
    std::vector<GridCell> order;
    for (const auto& [cell, symbol] : map) {
        order.push_back(cell);
    }
    EXPECT_EQ(order, (std::vector<GridCell>{{2, 0}, {0, 0}}));
}

TEST(LevelDef, DefaultsAndFreshEmptyPuzzleLists) {
    LevelDef level;
    EXPECT_EQ(level.winsRequired, 1);
    EXPECT_FALSE(level.scene.has_value());
    EXPECT_FALSE(level.nextLevels.has_value());
    PuzzleList first = level.PreGeneratedMathStrings();
    EXPECT_TRUE(first.empty());
    // The returned list belongs to the caller, so adding to it must not show up in the level's
    // next answer.
    first.push_back({"1+1=2"});
    EXPECT_TRUE(level.GetPreGeneratedMathStrings().empty());

    const EquationDef equation;
    EXPECT_EQ(equation.position, (GridCell{0, 0}));
    EXPECT_EQ(equation.orientation, Orientation::HORIZONTAL);
    EXPECT_EQ(equation.pivot, 0);
    EXPECT_TRUE(equation.mathDefs.empty());
}

TEST(LevelDef, CreateSingleEquationHoldsTheGivenTemplates) {
    std::vector<std::unique_ptr<MathDef>> mathDefs;
    mathDefs.push_back(std::make_unique<Add2MathDef>(4));
    mathDefs.push_back(std::make_unique<Multiply2MathDef>(8));
    // Noted before the move empties the vector. Moving a unique_ptr keeps its object's address, so
    // the same pointer at the end shows that the template was handed over and not cloned.
    const MathDef* second = mathDefs[1].get();
    const std::vector<EquationDef> equations = LevelDef::CreateSingleEquation(std::move(mathDefs));
    ASSERT_EQ(equations.size(), 1u);
    EXPECT_EQ(equations[0].position, (GridCell{0, 0}));
    EXPECT_EQ(equations[0].orientation, Orientation::HORIZONTAL);
    ASSERT_EQ(equations[0].mathDefs.size(), 2u);
    EXPECT_EQ(equations[0].mathDefs[0]->template_, "a+b=x");
    EXPECT_EQ(equations[0].mathDefs[1].get(), second);
}

}  // namespace
}  // namespace sumcross
