// Placing without dragging: a tap selects a tile and a tap on an empty cell glides it in and
// links it, one on a filled cell swaps; taps that clear the selection; a drag of a selected tile is still a drag;
// the keyboard cursor with typed symbols and Backspace; and every tappable thing is at least
// 44 points wide and high.
#include "board/TapPlacement.h"

#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "board/MathLoader.h"
#include "board/SimpleDraggable.h"
#include "board/TileMoves.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiControl.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

class TapPlacementTest : public testsupport::PuzzleFixture {
protected:
    void StartBoard() { StartLevel("+1", std::vector<std::string>{"2+7=9"}); }
    static TapPlacement* Taps() {
        return GameEngine::Instance()->Object().GetComponent<TapPlacement>();
    }
    void TapAt(glm::vec2 world) {
        const glm::vec2 at = ToScreen(world);
        PointerFrame(at, true, true, false);
        PointerFrame(at, false, false, true);
    }
    static std::string Row() {
        std::string row;
        for (const PlaceHolder* cell : Board()[0]) {
            row.push_back(Linked(cell) != nullptr ? Linked(cell)->MathSymbol : '.');
        }
        return row;
    }
};

TEST_F(TapPlacementTest, ATappedTileGoesToTheTappedCellAndLinks) {
    StartBoard();
    SceneObject* seven = FreeTile('7');
    const glm::vec2 before = Where(seven);
    TapAt(Grip(seven));
    ASSERT_EQ(Taps()->Selected(), seven);
    EXPECT_NE(seven->FindChild("Selected"), nullptr) << "the selected tile shows a ring";
    EXPECT_NEAR(Where(seven).x, before.x, 0.01f) << "a tap does not move the tile";
    Idle(20);
    TapAt(Where(Board()[0][2]));
    Idle(40);
    EXPECT_EQ(Linked(Board()[0][2]), seven->GetComponent<MathObject>());
    EXPECT_NEAR(Where(seven).x, Where(Board()[0][2]).x, 0.1f);
    EXPECT_EQ(seven->Position().z, 0.0f);
    EXPECT_EQ(Taps()->Selected(), nullptr);
    EXPECT_EQ(seven->FindChild("Selected"), nullptr);
}

TEST_F(TapPlacementTest, TapsThatClearTheSelection) {
    StartBoard();
    SceneObject* seven = FreeTile('7');
    TapAt(Grip(seven));
    ASSERT_EQ(Taps()->Selected(), seven);
    TapAt(Grip(seven));
    EXPECT_EQ(Taps()->Selected(), nullptr) << "the selected tile tapped again";

    TapAt(Grip(seven));
    ASSERT_EQ(Taps()->Selected(), seven);
    // Empty space: well below the row, away from every tile.
    const glm::vec2 empty = TileMoves::FindLooseSpot(Where(Board()[0][0]), nullptr);
    TapAt(empty);
    EXPECT_EQ(Taps()->Selected(), nullptr) << "a tap on empty space";
    Idle(30);
    EXPECT_EQ(Row(), ".....") << "nothing was placed";

    // A tap on another loose tile selects that one instead.
    SceneObject* two = FreeTile('2');
    TapAt(Grip(seven));
    TapAt(Grip(two));
    EXPECT_EQ(Taps()->Selected(), two);
}

TEST_F(TapPlacementTest, ATapOnAFilledCellSwaps) {
    struct Case {
        const char* what;
        bool selectedPlaced;  // the selected tile lies in cell 2, else it is loose
    } cases[] = {{"a loose tile for a placed one", false}, {"two placed tiles", true}};
    for (const Case& c : cases) {
        StartBoard();
        SceneObject* two = FreeTile('2');
        SceneObject* seven = FreeTile('7');
        DragTile(two, Where(Board()[0][0]));
        if (c.selectedPlaced) {
            DragTile(seven, Where(Board()[0][2]));
        }
        ASSERT_EQ(Row(), c.selectedPlaced ? "2.7.." : "2....") << c.what;
        TapAt(Grip(seven));
        ASSERT_EQ(Taps()->Selected(), seven) << c.what << ": a placed tile is selected too";
        Idle(10);
        TapAt(Where(Board()[0][0]));
        Idle(40);
        EXPECT_EQ(Row(), c.selectedPlaced ? "7.2.." : "7....")
            << c.what << ": the tapped tile takes the cell, the old one its former place";
        EXPECT_EQ(Taps()->Selected(), nullptr) << c.what;
        if (!c.selectedPlaced) {
            // Loose, off the board, where it hides nothing.
            const MathLoader::Box board = MathLoader::GetMaxPlaceholdersRect();
            const glm::vec2 at = Where(two);
            EXPECT_FALSE(board.Overlaps({at.x - 0.8f, at.y - 0.8f, 1.6f, 1.6f}))
                << c.what << ": the old tile lies at " << at.x << ", " << at.y;
        }
        UserData::SetGameSave(std::nullopt);
    }
}

TEST_F(TapPlacementTest, ASelectedTileCanStillBeDragged) {
    StartBoard();
    SceneObject* seven = FreeTile('7');
    TapAt(Grip(seven));
    ASSERT_EQ(Taps()->Selected(), seven);
    DragTile(seven, Where(Board()[0][4]));
    EXPECT_EQ(Linked(Board()[0][4]), seven->GetComponent<MathObject>());
    EXPECT_EQ(Taps()->Selected(), nullptr);
}

TEST_F(TapPlacementTest, TheKeyboardCursorPlacesAndLiftsTiles) {
    StartBoard();
    Keys(platform::Key::Right);  // the first key shows the cursor on the first cell
    ASSERT_EQ(Taps()->Cursor(), Board()[0][0]);
    Type("2+");
    Idle(30);
    EXPECT_EQ(Row(), "2+...");
    EXPECT_EQ(Taps()->Cursor(), Board()[0][2]) << "typing steps the cursor on";
    Type("5");  // no tile bears it: nothing happens
    Idle(5);
    EXPECT_EQ(Taps()->Cursor(), Board()[0][2]);
    Type("9");  // a symbol that belongs elsewhere still goes where the cursor is
    Idle(30);
    EXPECT_EQ(Row(), "2+9..");

    Keys(platform::Key::Left);
    Keys(platform::Key::Left);
    ASSERT_EQ(Taps()->Cursor(), Board()[0][1]);
    Keys(platform::Key::Backspace);
    Idle(30);
    EXPECT_EQ(Row(), "2.9..");
    SceneObject* plus = FreeTile('+');
    ASSERT_NE(plus, nullptr) << "the lifted tile lies loose";
    EXPECT_GE(glm::distance(Where(plus), Where(Board()[0][1])), TileMoves::LOOSE_CLEARANCE);

    // Typing over a filled cell swaps its tile for the typed one.
    Keys(platform::Key::Right);
    Type("7");
    Idle(30);
    EXPECT_EQ(Row(), "2.7..");
    EXPECT_NE(FreeTile('9'), nullptr);
}

TEST_F(TapPlacementTest, ATapBesideASmallTileStillReachesIt) {
    // The largest board on a narrow phone draws its tiles under 44 points.
    platform::Screen::Set(360, 640, 1);
    StartLevel("++2");
    const std::vector<SceneObject*> tiles = LinkageUtils::FindAllMathObjects();
    // A loose tile with a point just outside its drawn square, inside its target, nearer to it
    // than to any other tile and cell, and not under a widget.
    for (SceneObject* tile : tiles) {
        const glm::vec2 half = TapPlacement::TargetHalfSize(*tile);
        const glm::vec2 drawn = 0.5f * tile->GetComponent<platform::SpriteRenderer>()->DrawnSize();
        ASSERT_GT(half.x, drawn.x) << "tiles are drawn at 44 points or more: nothing to test";
        for (glm::vec2 dir :
             {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
            const glm::vec2 at = Where(tile) + dir * (0.5f * (drawn.x + half.x));
            bool clear = platform::UiSystem::HitTest(platform::SceneManager::ActiveScene(),
                                                     ToScreen(at)) == nullptr;
            for (SceneObject* other : LinkageUtils::FindAllObjects()) {
                clear = clear && (other == tile || glm::distance(Where(other), at) > 2 * half.x);
            }
            if (!clear) {
                continue;
            }
            TapAt(at);
            EXPECT_EQ(Taps()->Selected(), tile);
            return;
        }
    }
    FAIL() << "no tile with a clear point beside it";
}

TEST_F(TapPlacementTest, EveryTappableThingIsAtLeast44PointsOnEveryLevel) {
    platform::Screen::Set(360, 640, 1);
    for (const auto& level : LevelsData::GetAllLevels()) {
        SCOPED_TRACE(level->levelId);
        StartLevel(level->levelId);
        const float density = platform::Screen::Density();
        std::vector<SceneObject*> board = LinkageUtils::FindAllObjects();
        for (SceneObject* o : board) {
            const glm::vec2 half = TapPlacement::TargetHalfSize(*o);
            const glm::vec2 lo = ToScreen(Where(o) - half);
            const glm::vec2 hi = ToScreen(Where(o) + half);
            EXPECT_GE((hi.x - lo.x) / density, 44.0f - 1e-3f);
            EXPECT_GE((hi.y - lo.y) / density, 44.0f - 1e-3f);
        }
        for (SceneObject* o : platform::SceneManager::ActiveScene().AllObjects()) {
            const auto* control = o->GetComponent<platform::UiControl>();
            if (control == nullptr || !control->Interactable()) {
                continue;  // the progress bar only shows
            }
            const platform::UiRect rect = o->GetComponent<platform::UiElement>()->ScreenRect();
            EXPECT_GE((rect.max.x - rect.min.x) / density, 44.0f) << o->Name();
            EXPECT_GE((rect.max.y - rect.min.y) / density, 44.0f) << o->Name();
        }
    }
}

}  // namespace
