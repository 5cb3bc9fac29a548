// The board never misleads, replayed into the real game binary over the window sizes players hold
// (upright and turned) and the levels with the biggest boards: no control of the HUD lies over a
// cell, every cell is on the screen, and every tile starts loose, off the board (its gaps
// included) and wholly in view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../TempDir.h"
#include "ReplayRun.h"

using testsupport::ReplayResult;
using testsupport::ReplayScript;
using testsupport::RunReplay;
using testsupport::WindowRect;

namespace {

constexpr const char* CONTROLS[] = {"HudBand",     "levelValue", "levelProgressSlider",
                                    "PauseButton", "UndoButton", "HintButton"};
constexpr int SEEDS = 20;

struct Size {
    int width, height;
};

struct LayoutCase {
    const char* level;
    Size size;
};

std::string SizeText(Size s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.level << " at " << SizeText(c.size);
}

/// The board's outline: the smallest rectangle holding every cell.
WindowRect Outline(const ReplayResult& r) {
    const nlohmann::json& cells = r.dump["cells"];
    WindowRect outline = WindowRect::Of(cells[0]);
    for (const nlohmann::json& cell : cells) {
        outline = outline.Union(WindowRect::Of(cell));
    }
    return outline;
}

class BoardLayoutReplay : public testing::TestWithParam<LayoutCase> {};

TEST_P(BoardLayoutReplay, CellsAreClearOfTheHudAndEveryTileStartsLooseOffTheBoardInView) {
    const LayoutCase& c = GetParam();
    const WindowRect window{0, 0, static_cast<double>(c.size.width),
                            static_cast<double>(c.size.height)};
    for (int seed = 1; seed <= SEEDS; ++seed) {
        testsupport::TempDir dir;
        // Half a second in: the new board as the player first takes it in, settled.
        const ReplayResult r =
            RunReplay(dir.path(), ReplayScript{}, 30,
                      std::string("--level '") + c.level + "' --size " + SizeText(c.size), seed);
        const std::string what =
            std::string(c.level) + " at " + SizeText(c.size) + ", seed " + std::to_string(seed);
        ASSERT_FALSE(r.dump["cells"].empty()) << what;
        for (const nlohmann::json& cell : r.dump["cells"]) {
            const WindowRect at = WindowRect::Of(cell);
            EXPECT_TRUE(at.Inside(window)) << what << ": cell " << cell["cell"] << " cut off";
            for (const char* control : CONTROLS) {
                EXPECT_FALSE(at.Overlaps(WindowRect::Of(r.Widget(control))))
                    << what << ": " << control << " over cell " << cell["cell"];
            }
        }
        const WindowRect outline = Outline(r);
        for (const nlohmann::json& tile : r.dump["tiles"]) {
            const WindowRect at = WindowRect::Of(tile);
            EXPECT_TRUE(tile["linkedCell"].is_null()) << what << ": a tile started in a cell";
            EXPECT_FALSE(at.Overlaps(outline)) << what << ": a " << tile["symbol"]
                                               << " starts on the board at " << tile["screenRect"];
            EXPECT_TRUE(at.Inside(window)) << what << ": a " << tile["symbol"]
                                           << " starts out of view at " << tile["screenRect"];
        }
    }
}

std::vector<LayoutCase> Cases() {
    std::vector<LayoutCase> cases;
    for (const char* level : {"+1", "+++1", "+#", "+#+"}) {
        for (Size size : {Size{320, 568}, Size{360, 640}, Size{390, 844}, Size{432, 768},
                          Size{540, 960}, Size{844, 390}, Size{1920, 1080}}) {
            cases.push_back({level, size});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LevelsAndSizes, BoardLayoutReplay, testing::ValuesIn(Cases()));

}  // namespace
