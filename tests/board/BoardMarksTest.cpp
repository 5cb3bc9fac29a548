// The marks of the board: a full board that is not a win outlines its false equations (shaking
// briefly, one soft sound, within 0.3 s), never anything more; a mark goes when a tile of its
// equation moves; true equations carry a badge exactly while they are green.
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "board/BoardHistory.h"
#include "board/TrueEquationMarks.h"
#include "board/WinChecker.h"
#include "board/WrongBoardMarks.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

class BoardMarksTest : public testsupport::PuzzleFixture {
protected:
    // Two rows of "+ +1"; the second is filled wrongly with its own tiles.
    void StartBoard() { StartLevel("+ +1", std::vector<std::string>{"2+7=9", "4+2=6"}); }
    static WrongBoardMarks* Marks() {
        return GameEngine::Instance()->Object().GetComponent<WrongBoardMarks>();
    }
    static bool HasMark(const PlaceHolder* cell, const char* name) {
        const MathObject* tile = Linked(cell);
        const SceneObject* mark = tile != nullptr ? tile->Object().FindChild(name) : nullptr;
        return mark != nullptr && mark->ActiveInHierarchy();
    }
    static bool RowMarked(size_t row, const char* name) {
        for (const PlaceHolder* cell : Board()[row]) {
            if (!HasMark(cell, name)) {
                return false;
            }
        }
        return true;
    }
    static bool RowClear(size_t row, const char* name) {
        for (const PlaceHolder* cell : Board()[row]) {
            if (HasMark(cell, name)) {
                return false;
            }
        }
        return true;
    }
    static int WrongSounds() {
        return platform::SceneManager::ActiveScene()
            .Find(WrongBoardMarks::SOUND_OBJECT)
            ->GetComponent<platform::AudioSource>()
            ->PlayCount();
    }
    /// Drops the last tile by hand and counts the frames until the first mark shows.
    int FramesUntilMarked(SceneObject* tile, const PlaceHolder* cell) {
        const glm::vec2 grip = Grip(tile);
        Press(grip);
        DragTo(Where(cell) + grip - Where(tile));
        Release();
        for (int frames = 1; frames <= 60; ++frames) {
            if (!Marks()->MarkedEquations().empty()) {
                return frames;
            }
            Frame();
        }
        return 1000;
    }
};

TEST_F(BoardMarksTest, AFullWrongBoardMarksItsFalseEquationsAtOnceAndNothingMore) {
    StartBoard();
    Fill(0, "2+7=9");
    Fill(1, "6+2=");
    ASSERT_TRUE(Marks()->MarkedEquations().empty()) << "the board is not full yet";
    const int wins = UserData::GetLevelWins("+ +1");
    const int frames = FramesUntilMarked(FreeTile('4'), Board()[1][4]);
    EXPECT_LE(frames * FRAME, 0.3f) << frames << " frames";
    EXPECT_EQ(Marks()->MarkedEquations(), std::vector<size_t>{1});
    EXPECT_TRUE(RowMarked(1, WrongBoardMarks::MARK_NAME));
    EXPECT_TRUE(RowClear(0, WrongBoardMarks::MARK_NAME));
    EXPECT_EQ(WrongSounds(), 1);
    // The shake ends where it began.
    SceneObject* text = Linked(Board()[1][0])->Object().FindChild("Text");
    const glm::vec3 textAt = text->LocalPosition();
    Idle(40);
    EXPECT_EQ(text->LocalPosition(), textAt);
    // The true row stays green with its badges; the false one keeps the default colour.
    for (const PlaceHolder* cell : Board()[0]) {
        EXPECT_EQ(Linked(cell)->Object().GetComponent<platform::SpriteRenderer>()->color,
                  WinChecker::CORRECT_COLOR);
    }
    EXPECT_TRUE(RowMarked(0, TrueEquationMarks::MARK_NAME));
    EXPECT_TRUE(RowClear(1, TrueEquationMarks::MARK_NAME));
    // No penalty, no dialog, no second sound while the board stands.
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
    EXPECT_FALSE(ModalMenu::IsModalMenuOpen());
    EXPECT_EQ(UserData::GetLevelWins("+ +1"), wins);
    EXPECT_EQ(WrongSounds(), 1);
}

TEST_F(BoardMarksTest, AMarkGoesWhenATileOfItsEquationMoves) {
    StartBoard();
    Fill(0, "2+9=7");  // both rows false
    Fill(1, "6+2=4");
    Idle(5);
    ASSERT_EQ(Marks()->MarkedEquations(), (std::vector<size_t>{0, 1}));
    ASSERT_EQ(WrongSounds(), 1) << "one sound for the whole board";
    // Lifting a tile of the second row takes its mark at once; the first row keeps its own.
    SceneObject* six = &Linked(Board()[1][0])->Object();
    Press(Grip(six));
    Frame();
    EXPECT_EQ(Marks()->MarkedEquations(), std::vector<size_t>{0});
    EXPECT_TRUE(RowMarked(0, WrongBoardMarks::MARK_NAME));
    // Dropped back, the board is full and wrong again: judged anew, with one more sound.
    DragTo(Where(Board()[1][0]) + Grip(six) - Where(six), 2);
    Release();
    Idle(20);
    EXPECT_EQ(Marks()->MarkedEquations(), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(WrongSounds(), 2);
}

TEST_F(BoardMarksTest, TheBadgeComesAndGoesWithTheGreen) {
    StartBoard();
    Fill(0, "2+7=9");
    Idle(2);
    EXPECT_TRUE(RowMarked(0, TrueEquationMarks::MARK_NAME));
    // One tile out: the row is no longer true, its badges go with its green.
    SceneObject* nine = &Linked(Board()[0][4])->Object();
    DragTile(nine, Where(Board()[0][4]) + glm::vec2(0, -3.0f));
    EXPECT_FALSE(nine->FindChild(TrueEquationMarks::MARK_NAME)->ActiveSelf());
    EXPECT_TRUE(RowClear(0, TrueEquationMarks::MARK_NAME));
    for (SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        const SceneObject* badge = tile->FindChild(TrueEquationMarks::MARK_NAME);
        EXPECT_TRUE(badge == nullptr || !badge->ActiveSelf());
    }
}

TEST_F(BoardMarksTest, TheBadgeReadsTheWinCheckNotAColour) {
    StartBoard();
    Fill(0, "2+7");
    Idle(2);
    // A tile painted the correct colour by someone else is not thereby true, even when the win
    // check no longer repaints it (after a win it stops).
    GameEngine::Instance()->SetGameState(GameState::Win);
    SceneObject* two = &Linked(Board()[0][0])->Object();
    two->GetComponent<platform::SpriteRenderer>()->color = WinChecker::CORRECT_COLOR;
    Idle(2);
    const SceneObject* badge = two->FindChild(TrueEquationMarks::MARK_NAME);
    EXPECT_TRUE(badge == nullptr || !badge->ActiveSelf());
}

// The marks and the history hear every link change, however it is made: here by LinkageUtils
// directly, with no drag, no pickup and no frame between the change and the look.
TEST_F(BoardMarksTest, MarksAndHistoryFollowEveryLinkChange) {
    StartBoard();
    Fill(0, "2+7=9");
    Fill(1, "4+2=");
    Idle(10);
    auto* history = GameEngine::Instance()->Object().GetComponent<BoardHistory>();
    const size_t steps = history->UndoDepth();
    SceneObject* last = FreeTile('6');
    ASSERT_NE(last, nullptr);
    SceneObject* nine = &Linked(Board()[0][4])->Object();
    ASSERT_EQ(Marks()->MarkedEquations().size(), 0u);
    // The 9 of the true row goes into the false row's last cell: the board is full and wrong.
    LinkageUtils::CreateLink(&Board()[1][4]->Object(), nine);
    LinkageUtils::CreateLink(&Board()[0][4]->Object(), last);
    Frame();  // one win check
    EXPECT_TRUE(RowMarked(0, WrongBoardMarks::MARK_NAME)) << "2+7=6 is false";
    EXPECT_TRUE(RowMarked(1, WrongBoardMarks::MARK_NAME)) << "4+2=9 is false";
    EXPECT_TRUE(RowClear(0, TrueEquationMarks::MARK_NAME)) << "2+7=6 lost its badges";
    // Out again, at once: its row's mark goes with the change, before any frame.
    LinkageUtils::UnlinkPlaceholder(&Board()[1][4]->Object());
    EXPECT_EQ(Marks()->MarkedEquations(), std::vector<size_t>{0});
    Idle(20);
    EXPECT_EQ(history->UndoDepth(), steps + 1) << "one settled change, one step";
}

TEST_F(BoardMarksTest, AWinningBoardIsNeverMarkedWrong) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Fill(0, "2+7=9");
    Idle(5);
    EXPECT_TRUE(Marks() == nullptr || Marks()->MarkedEquations().empty());
    EXPECT_EQ(platform::SceneManager::ActiveScene()
                  .Find(WrongBoardMarks::SOUND_OBJECT)
                  ->GetComponent<platform::AudioSource>()
                  ->PlayCount(),
              0);
}

}  // namespace
