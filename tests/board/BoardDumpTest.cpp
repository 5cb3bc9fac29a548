// The puzzle's part of the scene dump, read from a real puzzle scene: the game state and the
// menus, every tile and every cell once with its grid position, and links seen from both sides.
#include "board/BoardDump.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "PuzzleFixture.h"

using namespace sumcross;

namespace {

class BoardDumpTest : public testsupport::PuzzleFixture {
protected:
    // The dump starts as a null json value, which turns into an object when the first key is
    // assigned. Later changes to the board show only in a new call.
    static nlohmann::ordered_json Dump() {
        nlohmann::ordered_json dump;
        AddBoardToSceneDump(dump);
        return dump;
    }
};

TEST_F(BoardDumpTest, TilesAndCellsOfAPartlyFilledBoard) {
    // The five symbols of 2+7=9 all differ, so a symbol is enough to tell one tile from another in
    // the checks below.
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Fill(0, "2+");
    const nlohmann::ordered_json dump = Dump();
    EXPECT_EQ(dump["gameState"], "Playing");
    EXPECT_EQ(dump["modalOpen"], false);

    const EquationDef& placement = LevelManager::currentLevel->equations[0];
    const nlohmann::ordered_json& cells = dump["cells"];
    // Asserted, not just expected, because the loops below index five entries.
    ASSERT_EQ(cells.size(), 5u) << cells.dump();
    for (int j = 0; j < 5; ++j) {
        const GridCell at = placement.CellOf(j);
        EXPECT_EQ(cells[j]["cell"], nlohmann::ordered_json::array({at.x, at.y})) << j;
    }
    EXPECT_EQ(cells[0]["linkedSymbol"], "2");
    EXPECT_EQ(cells[1]["linkedSymbol"], "+");
    for (int j = 2; j < 5; ++j) {
        EXPECT_TRUE(cells[j]["linkedSymbol"].is_null()) << j;
    }
    // Cells lie left to right on one row, in window points (y down, so the same y).
    for (int j = 1; j < 5; ++j) {
        // A screenRect holds x, y, width and height in that order, so index 0 is the left edge and
        // index 1 the vertical position.
        EXPECT_GT(cells[j]["screenRect"][0].get<double>(),
                  cells[j - 1]["screenRect"][0].get<double>());
        EXPECT_NEAR(cells[j]["screenRect"][1].get<double>(),
                    cells[0]["screenRect"][1].get<double>(), 1e-3);
    }

    const nlohmann::ordered_json& tiles = dump["tiles"];
    ASSERT_EQ(tiles.size(), 5u) << tiles.dump();
    // A multiset keeps repeats, so a tile dumped twice would make the final comparison fail.
    std::multiset<std::string> symbols;
    int linked = 0;
    for (const auto& tile : tiles) {
        symbols.insert(tile["symbol"].get<std::string>());
        if (tile["linkedCell"].is_null()) {
            continue;
        }
        ++linked;
        // The cell it names holds it, and the settled tile is drawn over that cell.
        const auto cell = std::find_if(cells.begin(), cells.end(), [&](const auto& c) {
            return c["cell"] == tile["linkedCell"];
        });
        ASSERT_NE(cell, cells.end());
        EXPECT_EQ((*cell)["linkedSymbol"], tile["symbol"]);
        // k = 0 compares x + width / 2 and k = 1 compares y + height / 2. Centres are used so that
        // a difference in size between tile and cell does not matter.
        for (int k = 0; k < 2; ++k) {
            const double tileCentre =
                tile["screenRect"][k].get<double>() + tile["screenRect"][k + 2].get<double>() / 2;
            const double cellCentre = (*cell)["screenRect"][k].get<double>() +
                                      (*cell)["screenRect"][k + 2].get<double>() / 2;
            EXPECT_NEAR(tileCentre, cellCentre, 1.0) << tile.dump() << " " << cell->dump();
        }
    }
    // Guards the loop above, which skips loose tiles and would check nothing if no tile reported a
    // link.
    EXPECT_EQ(linked, 2);
    EXPECT_EQ(symbols, (std::multiset<std::string>{"2", "+", "7", "=", "9"}));
}

TEST_F(BoardDumpTest, ACrossingCellIsListedOnce) {
    StartLevel("+#");
    // Gathers the grid position of every symbol of every equation; a shared position goes in once.
    // Two equations of five symbols with one crossing would give 10 symbols but 9 positions.
    std::set<GridCell> distinct;
    const LevelDef& level = *LevelManager::currentLevel;
    for (size_t i = 0; i < level.equations.size(); ++i) {
        for (size_t j = 0; j < Board()[i].size(); ++j) {
            distinct.insert(level.equations[i].CellOf(static_cast<int32_t>(j)));
        }
    }
    const nlohmann::ordered_json dump = Dump();
    // The level must really have a crossing, or the counts below would match even if shared cells
    // were listed once per equation.
    ASSERT_LT(distinct.size(), [&] {
        size_t all = 0;
        for (const Equation& e : Board()) {
            all += e.size();
        }
        return all;
    }());  // the crossword does cross
    // One tile per distinct position too, since a single tile serves both equations at a crossing.
    EXPECT_EQ(dump["cells"].size(), distinct.size());
    EXPECT_EQ(dump["tiles"].size(), distinct.size());
    // Equal counts alone would still allow one cell listed twice and another left out; collecting
    // the positions in a set rules that out.
    std::set<std::pair<int, int>> listed;
    for (const auto& cell : dump["cells"]) {
        listed.insert({cell["cell"][0].get<int>(), cell["cell"][1].get<int>()});
    }
    EXPECT_EQ(listed.size(), distinct.size());
}

// Follows one run from a paused board to a scene without a puzzle, where the game state becomes
// null and both lists are empty. The menu's modal flag must not carry over into the map.
TEST_F(BoardDumpTest, APausingMenuAndTheMapScene) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Tap("PauseButton");
    Idle(2);
    nlohmann::ordered_json dump = Dump();
    EXPECT_EQ(dump["gameState"], "Paused");
    EXPECT_EQ(dump["modalOpen"], true);

    platform::SceneManager::LoadScene("LevelsMap");
    // Frames have to run between the request and the dump, as after the tap above, so that the
    // dump describes the new scene.
    Idle(2);
    dump = Dump();
    EXPECT_TRUE(dump["gameState"].is_null());
    EXPECT_EQ(dump["modalOpen"], false);
    EXPECT_TRUE(dump["tiles"].empty());
    EXPECT_TRUE(dump["cells"].empty());
}

}  // namespace
