// The board builder: cells on the grid, one tile per cell inside the view, the camera fit, the
// stored board and what happens to a stored board that does not fit the level.
#include "board/MathLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PuzzleFixture.h"
#include "board/SimpleDraggable.h"
#include "board/TileKeepOut.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

/// A bare scene with a camera and the canvas, for building boards by hand.
class MathLoaderTest : public testsupport::PuzzleFixture {
protected:
    // The base SetUp runs first. The camera carries the MainCamera tag because the tests reach it
    // through Camera::Main(), and it stands at z -10 so that a later check can show that the fit
    // leaves the depth alone. MathCanvas has to exist because the built cells are expected to be
    // its children.
    void SetUp() override {
        PuzzleFixture::SetUp();
        platform::SceneManager::RegisterScene("Board", [](platform::Scene& s) {
            SceneObject* camera = s.CreateObject("Main Camera");
            camera->SetTag("MainCamera");
            camera->SetPosition({0, 0, -10});
            camera->AddComponent<platform::Camera>();
            s.CreateObject("MathCanvas");
        });
        // LoadSceneNow switches at once, without a frame in between, so a test body can build into
        // the scene straight away.
        platform::SceneManager::LoadSceneNow("Board");
    }
    // Appends an equation that has a place and a direction but no text. Its length comes later
    // from the string with the same index, either passed to CreatePlaceHolders or read from the
    // stored board.
    static void Add(LevelDef& level, GridCell at, Orientation orientation) {
        EquationDef def;
        def.position = at;
        def.orientation = orientation;
        level.equations.push_back(std::move(def));
    }
    // Collects the symbols of the tiles in the scene as a sorted string, so that a comparison
    // checks which tiles exist, duplicates included, without depending on the order in which they
    // are found.
    static std::string Symbols() {
        std::string s;
        for (SceneObject* o : LinkageUtils::FindAllMathObjects()) {
            s.push_back(o->GetComponent<MathObject>()->MathSymbol);
        }
        std::sort(s.begin(), s.end());
        return s;
    }
    // Puts an expected string in the same order as Symbols(), so that a test can write the
    // equation the way it reads.
    static std::string Sorted(std::string s) {
        std::sort(s.begin(), s.end());
        return s;
    }
};

// With a pitch of 1.8, grid cell {1, 2} lands at x 1.8 and y -3.6. The five characters then take x
// 1.8, 3.6, 5.4, 7.2 and 9.0 on the same row.
TEST_F(MathLoaderTest, HorizontalEquationGetsCellsOnThePitchWithYDownAndOneTilePerCharacter) {
    LevelDef level;
    level.levelId = "+1";
    Add(level, {1, 2}, Orientation::HORIZONTAL);
    // The current level is set before the save because SetGameSave is given no level id, while the
    // last check reads the save back under "+1".
    UserData::SetCurrentLevel("+1");
    GameSave save;
    save.equationStrings = std::vector<std::string>{"2+7=9"};
    UserData::SetGameSave(save);

    const std::vector<Equation> board = MathLoader::LoadMath(level);

    ASSERT_EQ(board.size(), 1u);
    ASSERT_EQ(board[0].size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 p = board[0][i]->Object().Position();
        EXPECT_NEAR(p.x, 1.8f * (1 + i), 1e-5f) << i;
        EXPECT_NEAR(p.y, -3.6f, 1e-5f) << i;
        EXPECT_EQ(board[0][i]->Object().Parent()->Name(), "MathCanvas");
        // Building a board creates the tiles but links none of them, so the cells start empty even
        // though the solution is known.
        EXPECT_FALSE(board[0][i]->linkedMathObject);
    }
    EXPECT_EQ(Symbols(), Sorted("2+7=9"));
    // A stored board that fits must come out of LoadMath with the same text, otherwise resuming
    // would change the puzzle.
    EXPECT_EQ(UserData::GetGameSave("+1")->ToJson(), R"({"equationStrings":["2+7=9"]})");
}

// Two strings of six characters share their first cell, which gives 6 + 6 - 1 = 11 cells and 11
// tiles. The strings must agree on the shared character, here '8'.
TEST_F(MathLoaderTest, CrossingCellHasOnePlaceholderInBothEquationsAndOneTile) {
    LevelDef level;
    level.levelId = "+1";
    Add(level, {0, 0}, Orientation::HORIZONTAL);
    Add(level, {0, 0}, Orientation::VERTICAL);
    const std::vector<std::string> strings{"8+4=12", "8+2=10"};
    // This leaves 11 cells in the scene before the real load. If LoadMath did not clear them, the
    // count further down would be 22.
    MathLoader::CreatePlaceHolders(level, strings);  // a throwaway first build
    UserData::SetCurrentLevel("+1");
    GameSave save;
    save.equationStrings = strings;
    UserData::SetGameSave(save);

    const std::vector<Equation> board = MathLoader::LoadMath(level);

    ASSERT_EQ(board.size(), 2u);
    // Compares the cells themselves and not their positions: two separate cells lying on the same
    // spot would fail here.
    EXPECT_EQ(board[0][0], board[1][0]) << "the crossing cell is shared";
    EXPECT_EQ(LinkageUtils::FindAllPlaceHolders().size(), 11u) << "the old board was cleared";
    // The second equation is written without its leading 8, since the crossing gets a single tile.
    EXPECT_EQ(Symbols(), Sorted("8+4=12+2=10"));
    // Vertical: y goes down the screen.
    EXPECT_NEAR(board[1][3]->Object().Position().y, -5.4f, 1e-5f);
}

// A tile has two faces: MathSymbol keeps the plain character used in the equation strings, while
// the text child shows the printed sign. For '*' the symbol stays '*' and the text is the
// multiplication sign, so code that compares symbols must not use the drawn text.
TEST_F(MathLoaderTest, OperatorTilesComeFromTheirOwnTemplatesWithTheirOwnSign) {
    EXPECT_STREQ(MathLoader::GetMathObjectAssetName('*'), "Operations/Multiplication");
    EXPECT_STREQ(MathLoader::GetMathObjectAssetName('/'), "Operations/Division");
    EXPECT_STREQ(MathLoader::GetMathObjectAssetName('7'), "MathObject");
    const struct {
        char c;
        const char* drawn;
    } cases[] = {{'*', "\u00d7"}, {'/', "\u00f7"}, {'7', "7"}, {'=', "="}};
    for (const auto& c : cases) {
        SceneObject* tile = MathLoader::LoadMathObject(c.c);
        // Stops the test on a null tile, because the checks below dereference it.
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->GetComponent<MathObject>()->MathSymbol, c.c);
        EXPECT_EQ(tile->FindChild("Text")->GetComponent<platform::TextMesh>()->text, c.drawn);
        EXPECT_EQ(tile->Tag(), "MathObject");
        EXPECT_NE(tile->GetComponent<SimpleDraggable>(), nullptr);
    }
}

TEST_F(MathLoaderTest, CameraFitsByWidthByHeightOrAtLeastFour) {
    const float aspect = 540.0f / 960.0f;
    const float side = 1.5f;  // drawn size of a cell
    const struct {
        const char* what;
        std::vector<std::pair<GridCell, Orientation>> equations;
        std::vector<std::string> strings;
        float size;
    } cases[] = {
        {"wide row",
         {{{0, 0}, Orientation::HORIZONTAL}},
         {"12+34=46"},
         (7 * 1.8f + side + 1.8f) / aspect / 2},
        {"tall column",
         {{{0, 0}, Orientation::VERTICAL}},
         {"1+2+3+4+5=15"},
         (11 * 1.8f + side + 1.8f) / 2},
        {"one cell", {{{3, 3}, Orientation::HORIZONTAL}}, {"1"}, 4},
        {"no cells", {}, {}, 4},
    };
    for (const auto& c : cases) {
        // A fresh scene for each case keeps the cells and the camera position of the case before
        // out of the fit.
        platform::SceneManager::LoadSceneNow("Board");
        LevelDef level;
        for (const auto& [at, orientation] : c.equations) {
            Add(level, at, orientation);
        }
        // The cells must exist before AdjustCamera, which takes no argument and fits what it finds
        // in the scene.
        MathLoader::CreatePlaceHolders(level, c.strings);
        MathLoader::AdjustCamera();
        const platform::Camera* camera = platform::Camera::Main();
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f) << c.what;
        const MathLoader::Box r = MathLoader::GetMaxPlaceholdersRect();
        const glm::vec3 eye = camera->Object().Position();
        // The camera is centred on the outline of the cells, not on the grid origin. For the
        // single cell at {3, 3} that is x 5.4, y -5.4.
        EXPECT_NEAR(eye.x, r.x + r.width / 2, 1e-5f) << c.what;
        EXPECT_NEAR(eye.y, r.y + r.height / 2, 1e-5f) << c.what;
        EXPECT_EQ(eye.z, -10) << c.what;
    }
    // Reads the scene left by the last case, so "no cells" has to stay at the end of the table.
    EXPECT_EQ(MathLoader::GetMaxPlaceholdersRect(), MathLoader::Box{}) << "no cells";
}

// Runs LoadMath over the whole catalogue without storing a board first, so the levels get new
// boards, and the check at the end expects each of them to have been saved.
TEST_F(MathLoaderTest, EveryTileOfEveryLevelLiesAtZeroInsideTheViewAndApart) {
    for (const auto& level : LevelsData::GetAllLevels()) {
        platform::SceneManager::LoadSceneNow("Board");
        UserData::SetCurrentLevel(level->levelId);
        MathLoader::LoadMath(*level);
        const platform::Camera* camera = platform::Camera::Main();
        const glm::vec3 eye = camera->Object().Position();
        const float h = camera->orthographicSize;
        // Half the width of the view, from its half height and the 540 by 960 aspect.
        const float w = h * 540.0f / 960.0f;
        const std::vector<SceneObject*> tiles = LinkageUtils::FindAllMathObjects();
        // One tile for each cell, with a crossing counted once on both sides.
        EXPECT_EQ(tiles.size(), LinkageUtils::FindAllPlaceHolders().size()) << level->levelId;
        int overlapping = 0;
        for (SceneObject* t : tiles) {
            const glm::vec3 p = t->Position();
            EXPECT_EQ(p.z, 0) << level->levelId;
            // The limits are pulled in by 0.75, half a drawn tile, so the whole tile has to be in
            // view and not just its centre. The 1e-4 absorbs rounding for a tile placed right at
            // the edge.
            EXPECT_GE(p.x, eye.x - w + 0.75f - 1e-4f) << level->levelId;
            EXPECT_LE(p.x, eye.x + w - 0.75f + 1e-4f) << level->levelId;
            EXPECT_GE(p.y, eye.y - h + 0.75f - 1e-4f) << level->levelId;
            EXPECT_LE(p.y, eye.y + h - 0.75f + 1e-4f) << level->levelId;
            for (SceneObject* o : LinkageUtils::FindAllObjects()) {
                if (o != t &&
                    MathLoader::GetObjectRect(*t).Overlaps(MathLoader::GetObjectRect(*o))) {
                    // A pair may be counted from both of its ends. That does no harm, because the
                    // expected total is zero, and counting gives one message per level instead of
                    // one per pair.
                    ++overlapping;
                }
            }
        }
        EXPECT_EQ(overlapping, 0) << level->levelId << ": the view has room for every tile";
        EXPECT_TRUE(UserData::GetGameSave(level->levelId).has_value()) << level->levelId;
    }
}

// The comparison is strict: a box from 0 to 1 and one starting at 1 share an edge but no area. The
// last case lies wholly inside the other box, which a test of crossing edges alone would miss.
TEST_F(MathLoaderTest, BoxesThatOnlyTouchDoNotOverlap) {
    const MathLoader::Box a{0, 0, 1, 1};
    EXPECT_FALSE(a.Overlaps({1, 0, 1, 1}));
    EXPECT_FALSE(a.Overlaps({0, 1, 1, 1}));
    EXPECT_TRUE(a.Overlaps({0.99f, 0.99f, 1, 1}));
    EXPECT_TRUE(a.Overlaps({0.25f, 0.25f, 0.5f, 0.5f}));
}

// Level "+1" has one equation, so a stored board fits when it holds exactly one string. In the
// other cases LoadMath must replace what was stored, and the save afterwards has to describe the
// board that was really built.
TEST_F(MathLoaderTest, StoredBoardIsResumedAndOneThatDoesNotFitGivesANewBoard) {
    const LevelDef& level = *LevelsData::GetLevelById("+1");
    UserData::SetCurrentLevel("+1");
    const struct {
        const char* what;
        // Optional, because a save without the array and a save with an empty array are different
        // inputs, and both must lead to a new board.
        std::optional<std::vector<std::string>> stored;
        bool resumed;
    } cases[] = {
        {"a fitting board", std::vector<std::string>{"3+4=7"}, true},
        {"two strings for one equation", std::vector<std::string>{"3+4=7", "1+1=2"}, false},
        {"no strings", std::vector<std::string>{}, false},
        {"no array", std::nullopt, false},
    };
    for (const auto& c : cases) {
        platform::SceneManager::LoadSceneNow("Board");
        GameSave save;
        save.equationStrings = c.stored;
        UserData::SetGameSave(save);
        testsupport::LogCapture log;
        const std::vector<Equation> board = MathLoader::LoadMath(level);
        ASSERT_EQ(board.size(), 1u) << c.what;
        const std::optional<GameSave> after = UserData::GetGameSave("+1");
        ASSERT_TRUE(after && after->equationStrings) << c.what;
        ASSERT_EQ(after->equationStrings->size(), 1u) << c.what;
        // Ties the save to the scene: "3+4=7" must give five cells. For a new board the text is
        // not known in advance, so its length is what can be compared.
        EXPECT_EQ(board[0].size(), (*after->equationStrings)[0].size()) << c.what;
        if (c.resumed) {
            EXPECT_EQ((*after->equationStrings)[0], "3+4=7") << c.what;
        }
    }
}

}  // namespace

namespace {

using PuzzleSceneBoardTest = testsupport::PuzzleFixture;

// Every HUD widget that a tile could hide under, as world rectangles through the camera now.
std::vector<MathLoader::Box> HudRects() {
    // Screen rectangles are turned into world boxes by converting two opposite corners. The result
    // holds for the camera as it is at the call, so take it after the board has settled and again
    // for each new board.
    std::vector<MathLoader::Box> rects;
    const platform::Camera* camera = platform::Camera::Main();
    for (const char* name : {"levelValue", "levelProgressSlider", "PauseButton", "HintButton"}) {
        const SceneObject* o = platform::SceneManager::ActiveScene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        // EXPECT_NE records the failure but carries on, and ASSERT_NE cannot be used in a function
        // that returns a value. This check therefore keeps a missing widget from being
        // dereferenced.
        if (o == nullptr || camera == nullptr) {
            continue;
        }
        const platform::UiRect r = o->GetComponent<platform::UiElement>()->ScreenRect();
        const glm::vec3 lo = camera->ScreenToWorldPoint({r.min, 0});
        const glm::vec3 hi = camera->ScreenToWorldPoint({r.max, 0});
        rects.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    return rects;
}

TEST_F(PuzzleSceneBoardTest, NoTileIsScatteredUnderAHudControl) {
    // The whole drawn square of every tile, not a few points of it, stays off every widget, on
    // small, middle and large screens, once the new board has settled.
    struct Screen {
        int width, height;
        float density;
    };
    for (const Screen screen :
         {Screen{360, 640, 1}, Screen{540, 960, 1}, Screen{1080, 1920, 1}, Screen{1080, 1920, 3}}) {
        // The screen is set before StartLevel so that the widgets and the camera fit are worked
        // out for this size.
        platform::Screen::Set(screen.width, screen.height, screen.density);
        for (const char* id : {"+1", "+#+", "+++1", "\u00d74"}) {
            // Tiles are scattered at random, so one start proves little. Five boards for each of
            // four levels on four screens give 80 layouts.
            for (int board = 0; board < 5; ++board) {
                StartLevel(id);
                // A crowded board may run out of draws for a tile; then the keep-out slides it
                // clear within a second.
                Idle(60);
                const std::vector<MathLoader::Box> hud = HudRects();
                for (SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
                    const glm::vec2 size =
                        tile->GetComponent<platform::SpriteRenderer>()->DrawnSize();
                    const glm::vec2 c = Where(tile);
                    // Where() gives the centre, while a Box starts at its low corner, hence the
                    // half size taken off.
                    const MathLoader::Box drawn{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
                    for (const MathLoader::Box& w : hud) {
                        EXPECT_FALSE(drawn.Overlaps(w))
                            << id << " board " << board << " at " << screen.width << "x"
                            << screen.height << ": tile at " << c.x << ", " << c.y;
                    }
                }
                // Dropping the save makes the next StartLevel build a new board instead of
                // resuming this one.
                UserData::SetGameSave(std::nullopt);
            }
        }
    }
}

TEST_F(PuzzleSceneBoardTest, EveryLevelAtEverySizeStartsClearOfTheHudWithEveryTileOffTheBoard) {
    // The cells clear of every control, each cell drawn at least 32 points (or as the centring
    // fit draws it, where that is smaller already) and every tile loose, outside the board's
    // outline and wholly in view, for every level of the catalogue, upright and turned.
    struct Size {
        int width, height;
    };
    for (const Size size :
         {Size{320, 568}, Size{360, 640}, Size{390, 844}, Size{432, 768}, Size{540, 960},
          Size{844, 390}, Size{568, 320}, Size{1920, 1080}, Size{2160, 3840}}) {
        platform::Screen::Set(size.width, size.height, 1);
        for (const auto& level : LevelsData::GetAllLevels()) {
            const std::string what = level->levelId + " at " + std::to_string(size.width) + "x" +
                                     std::to_string(size.height);
            StartLevel(level->levelId);
            std::vector<platform::UiRect> controls = MathLoader::WidgetScreenRects(false);
            const MathLoader::Box board = MathLoader::GetMaxPlaceholdersRect();
            const MathLoader::Box view = TileKeepOut::View();
            const float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
            // The size that centring alone would choose: the board plus 1.8, fitted by width when
            // the board is wider in proportion than the screen and by height otherwise, but at
            // least 4.
            const float centred = std::max(
                4.0f, 0.5f * (board.width / board.height > aspect ? (board.width + 1.8f) / aspect
                                                                  : board.height + 1.8f));
            // The height in pixels of a 1.5 cell when the view is twice the orthographic size
            // high. The density is 1 here, so pixels are points.
            const auto cellPoints = [&](float orthographicSize) {
                return 1.5f * static_cast<float>(size.height) / (2 * orthographicSize);
            };
            // The smaller of the two bounds applies. A single row of 8 cells on 320 by 568 is
            // already drawn at about 30.2 points by the centring fit, so that value and not 32
            // would be its floor.
            EXPECT_GE(cellPoints(platform::Camera::Main()->orthographicSize) + 1e-3f,
                      std::min(32.0f, cellPoints(centred)))
                << what << ": never shrunk below 32 points a cell";
            for (SceneObject* cell : LinkageUtils::FindAllPlaceHolders()) {
                const glm::vec2 lo = ToScreen(Where(cell) - glm::vec2(0.75f, 0.75f));
                const glm::vec2 hi = ToScreen(Where(cell) + glm::vec2(0.75f, 0.75f));
                for (const platform::UiRect& c : controls) {
                    // Strict comparisons again, so a control that just touches a cell passes.
                    EXPECT_FALSE(lo.x < c.max.x && c.min.x < hi.x && lo.y < c.max.y &&
                                 c.min.y < hi.y)
                        << what << ": a control over the cell at " << Where(cell).x << ", "
                        << Where(cell).y;
                }
            }
            for (SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
                const glm::vec2 c = Where(tile);
                // 1.575 is 5 percent more than the 1.5 of a cell, so a tile must keep a further
                // 0.0375 on each side from the board and from the edge of the view.
                const MathLoader::Box square{c.x - 0.7875f, c.y - 0.7875f, 1.575f, 1.575f};
                EXPECT_EQ(LinkageUtils::GetLinkedPlaceHolder(tile), nullptr) << what;
                // The outline is one rectangle around all the cells, so a tile in an empty corner
                // between two crossing equations fails too.
                EXPECT_FALSE(square.Overlaps(board)) << what << ": a tile on the board";
                EXPECT_TRUE(square.x >= view.x && square.y >= view.y &&
                            square.x + square.width <= view.x + view.width &&
                            square.y + square.height <= view.y + view.height)
                    << what << ": a tile out of view at " << c.x << ", " << c.y;
            }
            UserData::SetGameSave(std::nullopt);
        }
    }
}

}  // namespace
