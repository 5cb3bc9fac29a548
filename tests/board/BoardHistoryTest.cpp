// Boards kept as the player left them and taken back move by move: the placement is stored
// after every settled change and comes back on the next entry, a placement that does not fit
// the board is ignored with a warning, the win deletes it with the save; undo reverses drags,
// moves between cells and hints, up to the start of the board.
#include "board/BoardHistory.h"

#include <gtest/gtest.h>

#include "../LogCapture.h"
#include "PuzzleFixture.h"
#include "game/BoardPlacement.h"
#include "hints/HintManager.h"
#include "platform/store/PlayerPrefs.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

class BoardHistoryTest : public testsupport::PuzzleFixture {
protected:
    void StartBoard() { StartLevel("+1", std::vector<std::string>{"2+7=9"}); }
    static BoardHistory* History() {
        return GameEngine::Instance()->Object().GetComponent<BoardHistory>();
    }
    /// "2+7=9" with the cells filled so far, '.' for an empty one.
    static std::string Row() {
        std::string row;
        for (const PlaceHolder* cell : Board()[0]) {
            row.push_back(Linked(cell) != nullptr ? Linked(cell)->MathSymbol : '.');
        }
        return row;
    }
    static std::string StoredPlacement() {
        return platform::PlayerPrefs::GetString(BoardPlacement::Key("+1"), "");
    }
    void PressUndo() {
        platform::InputFrame input;
        input.PressKey(platform::Key::Undo);
        Frame(input);
        Idle(40);
    }
};

TEST_F(BoardHistoryTest, ThreePlacedTilesComeBackInTheirCellsAfterARestart) {
    StartBoard();
    Fill(0, "2+7");
    Idle(10);
    ASSERT_EQ(Row(), "2+7..");
    EXPECT_EQ(StoredPlacement(), R"({"board":["2+7=9"],"cells":{"0,0":"2","1,0":"+","2,0":"7"}})");

    // A new run on the same data directory: the store is reopened, the scene built anew.
    platform::SceneManager::Reset();
    Reopen();
    content::RegisterAll();
    platform::SceneManager::RegisterScene("LevelsMap",
                                          [](platform::Scene& s) { s.CreateObject("Map"); });
    StartLevel("+1");
    EXPECT_EQ(Row(), "2+7..");
    for (const PlaceHolder* cell : Board()[0]) {
        if (const MathObject* tile = Linked(cell)) {
            EXPECT_NEAR(Where(&tile->Object()).x, Where(cell).x, 0.05f);
            EXPECT_NEAR(Where(&tile->Object()).y, Where(cell).y, 0.05f);
        }
    }
    // The two loose tiles are where the scatter put them, not in cells.
    EXPECT_NE(FreeTile('='), nullptr);
    EXPECT_NE(FreeTile('9'), nullptr);
}

TEST_F(BoardHistoryTest, APlacementThatDoesNotFitIsIgnoredWithAWarning) {
    const struct {
        const char* why;
        const char* text;
    } cases[] = {
        {"another board", R"({"board":["3+6=9"],"cells":{"1,0":"3"}})"},
        {"a cell off the board", R"({"board":["2+7=9"],"cells":{"0,0":"2","9,9":"+"}})"},
        {"more tiles than there are", R"({"board":["2+7=9"],"cells":{"1,0":"2","2,0":"2"}})"},
        {"two characters", R"({"board":["2+7=9"],"cells":{"1,0":"27"}})"},
        {"a bad cell name", R"({"board":["2+7=9"],"cells":{"one":"2"}})"},
        {"not JSON", "{\"board\":[\"2+7=9\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        UserData::SetCurrentLevel("+1");
        GameSave save;
        save.equationStrings = std::vector<std::string>{"2+7=9"};
        UserData::SetGameSave(save);
        platform::PlayerPrefs::SetString(BoardPlacement::Key("+1"), c.text);
        testsupport::LogCapture log;
        StartLevel("+1");
        EXPECT_EQ(Row(), ".....");
        EXPECT_TRUE(log.ContainsSubstring("Stored placement of level \"+1\" is ignored"));
        platform::SceneManager::Reset();
        content::RegisterAll();
    }
}

TEST_F(BoardHistoryTest, TheWinDeletesThePlacementWithTheSave) {
    StartBoard();
    Fill(0, "2+7=");
    Idle(10);
    ASSERT_FALSE(StoredPlacement().empty());
    Fill(0, "2+7=9");
    Idle(30);  // past the 0.2 s of OnWin
    EXPECT_FALSE(UserData::GetGameSave("+1").has_value());
    EXPECT_EQ(StoredPlacement(), "");
}

TEST_F(BoardHistoryTest, UndoTakesBackPlacementsAndMovesUpToTheStartOfTheBoard) {
    StartBoard();
    SceneObject* two = FreeTile('2');
    const glm::vec2 twoWasAt = Where(two);
    Fill(0, "2");
    SceneObject* seven = FreeTile('7');
    DragTile(seven, Where(Board()[0][2]));
    Idle(10);
    ASSERT_EQ(Row(), "2.7..");
    // Seven from its cell to the next one: one step, not two.
    DragTile(seven, Where(Board()[0][3]));
    Idle(10);
    ASSERT_EQ(Row(), "2..7.");
    ASSERT_EQ(History()->UndoDepth(), 3u);

    PressUndo();
    EXPECT_EQ(Row(), "2.7..");
    PressUndo();
    EXPECT_EQ(Row(), "2....");
    EXPECT_EQ(StoredPlacement(), R"({"board":["2+7=9"],"cells":{"0,0":"2"}})");
    PressUndo();
    EXPECT_EQ(Row(), ".....");
    EXPECT_NEAR(Where(two).x, twoWasAt.x, 0.3f);
    EXPECT_NEAR(Where(two).y, twoWasAt.y, 0.3f);
    EXPECT_EQ(StoredPlacement(), "");
    EXPECT_FALSE(History()->Undo()) << "nothing before the start of the board";
}

TEST_F(BoardHistoryTest, AHintIsUndoneLikeAnyMove) {
    StartBoard();
    // A wrong tile in the first cell, every other cell empty: the hint fills an empty one.
    Fill(0, "9");
    Idle(10);
    const size_t before = History()->UndoDepth();
    auto* hints = platform::SceneManager::ActiveScene().FindObjectOfType<HintManager>();
    ASSERT_NE(hints, nullptr);
    hints->ShowHint();
    Idle(60);
    ASSERT_EQ(History()->UndoDepth(), before + 1);
    const std::string hinted = Row();
    ASSERT_NE(hinted, "9....");
    PressUndo();
    EXPECT_EQ(Row(), "9....");
}

TEST_F(BoardHistoryTest, UndoDoesNothingWhilePaused) {
    StartBoard();
    Fill(0, "2");
    Idle(10);
    Tap("PauseButton");
    PressUndo();
    EXPECT_EQ(Row(), "2....");
}

}  // namespace
