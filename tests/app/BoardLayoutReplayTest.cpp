// The board never misleads, replayed into the real game binary over the window sizes players hold
// (upright and turned) and the levels with the biggest boards: no control of the HUD lies over a
// cell, every button takes a 44-point tap, every cell is on the screen, and every tile starts
// loose, off the board (its gaps included) and wholly in view; a tile dropped on a placed one, or
// between two cells, hides nothing and shoves nothing; after each turn of the screen every tile is
// back in view and clear of the controls within 0.3 s, and stays where it came to rest; the win
// card covers no cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../TempDir.h"
#include "ReplayRun.h"
#include "game/GameSave.h"
#include "game/LevelsData.h"
#include "game/SymbolMap.h"
#include "game/UserData.h"
#include "platform/store/PlayerPrefs.h"

using testsupport::ReplayResult;
using testsupport::ReplayScript;
using testsupport::RunReplay;
using testsupport::WindowRect;

namespace {

constexpr const char* CONTROLS[] = {"HudBand",     "levelValue", "levelProgressSlider",
                                    "PauseButton", "UndoButton", "HintButton"};
constexpr int SEEDS = testsupport::SANITIZED_BUILD ? 4 : 20;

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
        for (const char* button : {"PauseButton", "UndoButton", "HintButton"}) {
            const WindowRect at = WindowRect::Of(r.Widget(button));
            EXPECT_GE(std::min(at.w, at.h), 44 - 0.5) << what << ": " << button << " takes a tap";
        }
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

/// The centre of a dumped rectangle.
std::pair<double, double> Centre(const nlohmann::json& item) {
    return ReplayResult::Centre(item);
}

/// Every placed tile within `tolerance` points of its cell's centre, and no loose tile over a
/// cell, taken or free.
void ExpectTheBoardReadsTrue(const ReplayResult& r, double tolerance, const std::string& what) {
    std::map<std::string, nlohmann::json> cells;
    for (const nlohmann::json& cell : r.dump["cells"]) {
        cells[cell["cell"].dump()] = cell;
    }
    for (const nlohmann::json& tile : r.dump["tiles"]) {
        if (!tile["linkedCell"].is_null()) {
            const auto [tx, ty] = Centre(tile);
            const auto [cx, cy] = Centre(cells[tile["linkedCell"].dump()]);
            EXPECT_LE(std::max(std::abs(tx - cx), std::abs(ty - cy)), tolerance)
                << what << ": the " << tile["symbol"] << " in cell " << tile["linkedCell"]
                << " is drawn at " << tx << ", " << ty << ", its cell at " << cx << ", " << cy;
            continue;
        }
        for (const auto& [at, cell] : cells) {
            EXPECT_FALSE(WindowRect::Of(tile).Overlaps(WindowRect::Of(cell)))
                << what << ": a loose " << tile["symbol"] << " at " << tile["screenRect"]
                << " lies over cell " << at;
        }
    }
}

/// Every tile wholly in the window and clear of every control.
void ExpectEveryTileInViewAndFree(const ReplayResult& r, Size size, const std::string& what) {
    const WindowRect window{0, 0, static_cast<double>(size.width),
                            static_cast<double>(size.height)};
    for (const nlohmann::json& tile : r.dump["tiles"]) {
        const WindowRect at = WindowRect::Of(tile);
        EXPECT_TRUE(at.Inside(window))
            << what << ": a " << tile["symbol"] << " out of view at " << tile["screenRect"];
        for (const char* control : CONTROLS) {
            EXPECT_FALSE(at.Overlaps(WindowRect::Of(r.Widget(control))))
                << what << ": a " << tile["symbol"] << " under " << control << " at "
                << tile["screenRect"];
        }
    }
}

/// Boards are drawn at random: a few seeds of each case for the longer plays.
constexpr int PLAY_SEEDS = testsupport::SANITIZED_BUILD ? 1 : 3;

TEST_P(BoardLayoutReplay, ADropOnAPlacedTileOrBetweenTwoCellsHidesNothingAndShovesNothing) {
    const LayoutCase& c = GetParam();
    const std::string arguments =
        std::string("--level '") + c.level + "' --size " + SizeText(c.size);
    for (int seed = 1; seed <= PLAY_SEEDS; ++seed) {
        const std::string what =
            std::string(c.level) + " at " + SizeText(c.size) + ", seed " + std::to_string(seed);
        testsupport::TempDir lookDir, dir;
        const ReplayResult look = RunReplay(lookDir.path(), ReplayScript{}, 5, arguments, seed);
        const nlohmann::json& cells = look.dump["cells"];
        const nlohmann::json& tiles = look.dump["tiles"];
        ASSERT_GE(cells.size(), 5u) << what;
        // The first row's first three cells filled, then a tile dropped on the middle one, between
        // its placed neighbours, and one released between the next two free cells.
        ReplayScript script;
        int frame = 10;
        for (int i = 0; i < 3; ++i, frame += 40) {
            const auto [fx, fy] = Centre(tiles[i]);
            const auto [tx, ty] = Centre(cells[i]);
            script.Drag(frame, fx, fy, tx, ty);
        }
        {
            const auto [fx, fy] = Centre(tiles[3]);
            const auto [tx, ty] = Centre(cells[1]);
            script.Drag(frame, fx, fy, tx, ty);
            frame += 20;
        }
        const auto [ax, ay] = Centre(cells[3]);
        const auto [bx, by] = Centre(cells[4]);
        const auto [fx, fy] = Centre(tiles[4]);
        script.Drag(frame, fx, fy, (ax + bx) / 2, (ay + by) / 2);
        const int lastRelease = frame + 11;
        // Half a second after the last input.
        const ReplayResult r = RunReplay(dir.path(), script, lastRelease + 30, arguments, seed);
        ASSERT_EQ(r.dump["gameState"], "Playing") << what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r.dump["cells"][i]["linkedSymbol"], tiles[i]["symbol"])
                << what << ": cell " << i << " keeps the tile placed there";
        }
        // The tile released between two cells links to the first it touches, if it touches one,
        // or lies off the board: either way it hides neither.
        ExpectTheBoardReadsTrue(r, 2, what);
    }
}

TEST_P(BoardLayoutReplay, AfterEachTurnEveryTileIsInViewWithin0_3sAndStaysThere) {
    const LayoutCase& c = GetParam();
    const Size turned{c.size.height, c.size.width};
    const Size sizes[] = {turned, c.size, turned, c.size};
    constexpr int FIRST_TURN = 10, BETWEEN_TURNS = 40, SETTLE = 18;  // frames; 18 are 0.3 s
    ReplayScript script;
    for (int k = 0; k < 4; ++k) {
        script.Resize(FIRST_TURN + BETWEEN_TURNS * k, sizes[k].width, sizes[k].height);
    }
    const std::string arguments =
        std::string("--level '") + c.level + "' --size " + SizeText(c.size);
    for (int seed = 1; seed <= PLAY_SEEDS; ++seed) {
        ReplayResult settled;
        for (int k = 0; k < 4; ++k) {
            const std::string what = std::string(c.level) + " at " + SizeText(c.size) + ", seed " +
                                     std::to_string(seed) + ", turned to " + SizeText(sizes[k]);
            testsupport::TempDir dir;
            settled = RunReplay(dir.path(), script, FIRST_TURN + BETWEEN_TURNS * k + SETTLE,
                                arguments, seed);
            ExpectEveryTileInViewAndFree(settled, sizes[k], what);
            ExpectTheBoardReadsTrue(settled, 2, what);
        }
        // Two seconds on, nothing has crept anywhere.
        testsupport::TempDir dir;
        const ReplayResult later = RunReplay(
            dir.path(), script, FIRST_TURN + BETWEEN_TURNS * 3 + SETTLE + 120, arguments, seed);
        ASSERT_EQ(later.dump["tiles"].size(), settled.dump["tiles"].size());
        for (size_t i = 0; i < later.dump["tiles"].size(); ++i) {
            const auto [x0, y0] = Centre(settled.dump["tiles"][i]);
            const auto [x1, y1] = Centre(later.dump["tiles"][i]);
            EXPECT_LE(std::max(std::abs(x1 - x0), std::abs(y1 - y0)), 2)
                << c.level << " at " << SizeText(c.size) << ", seed " << seed << ": a "
                << later.dump["tiles"][i]["symbol"] << " crept from " << x0 << ", " << y0 << " to "
                << x1 << ", " << y1;
        }
    }
}

TEST_P(BoardLayoutReplay, TheWinCardCoversNoCellOfTheFinishedBoard) {
    const LayoutCase& c = GetParam();
    const std::string arguments =
        std::string("--level '") + c.level + "' --size " + SizeText(c.size);
    const std::string what = std::string(c.level) + " at " + SizeText(c.size);
    testsupport::TempDir lookDir, dir;
    const ReplayResult look = RunReplay(lookDir.path(), ReplayScript{}, 5, arguments);
    platform::PlayerPrefs::Open(lookDir.path());
    const std::optional<sumcross::GameSave> save = sumcross::UserData::GetGameSave(c.level);
    platform::PlayerPrefs::Close();
    ASSERT_TRUE(save && save->equationStrings) << what;
    const sumcross::SymbolMap solution = sumcross::CreateSymbolsMap(
        *sumcross::LevelsData::GetLevelById(c.level), *save->equationStrings);

    // Every cell filled with its tile, one short drag each.
    ReplayScript script;
    int frame = 10;
    std::vector<bool> used(look.dump["tiles"].size(), false);
    for (const nlohmann::json& cell : look.dump["cells"]) {
        const std::optional<char> wanted =
            solution.Get({cell["cell"][0].get<int32_t>(), cell["cell"][1].get<int32_t>()});
        ASSERT_TRUE(wanted) << what;
        for (size_t i = 0; i < used.size(); ++i) {
            const nlohmann::json& tile = look.dump["tiles"][i];
            if (!used[i] && tile["symbol"] == std::string(1, *wanted)) {
                used[i] = true;
                const auto [fx, fy] = Centre(tile);
                const auto [tx, ty] = Centre(cell);
                script.Drag(frame, fx, fy, tx, ty, 6);
                frame += 10;
                break;
            }
        }
    }
    // The card has slid in and come to rest.
    const ReplayResult won = RunReplay(dir.path(), script, frame + 60, arguments);
    ASSERT_EQ(won.dump["gameState"], "Win") << what;
    nlohmann::json card;
    bool inWinMenu = false;
    for (const nlohmann::json& o : won.dump["objects"]) {
        inWinMenu = inWinMenu || o["name"] == "WinMenu";
        if (inWinMenu && o["name"] == "Card") {
            card = o;
            break;
        }
    }
    ASSERT_EQ(card.value("active", false), true) << what;
    const WindowRect window{0, 0, static_cast<double>(c.size.width),
                            static_cast<double>(c.size.height)};
    EXPECT_TRUE(WindowRect::Of(card).Inside(window))
        << what << ": the card at " << card["screenRect"];
    for (const nlohmann::json& cell : won.dump["cells"]) {
        EXPECT_TRUE(WindowRect::Of(cell).Inside(window)) << what << ": cell " << cell["cell"];
        EXPECT_FALSE(WindowRect::Of(card).Overlaps(WindowRect::Of(cell)))
            << what << ": the card at " << card["screenRect"] << " over cell " << cell["cell"];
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
