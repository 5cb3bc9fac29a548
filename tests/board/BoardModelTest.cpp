// The board as a model: every move leaves the model equal to the links (the components'
// pointers and the joints) and sends one notice per tile that changed cell; what follows the
// board (marks, history) reads the model and its published win check, never a colour.
#include "game/engine/BoardModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "board/BoardHistory.h"
#include "board/TrueEquationMarks.h"
#include "board/WinChecker.h"
#include "board/WrongBoardMarks.h"
#include "hints/HintManager.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

/// Hears the board's notices and checks the model against the links at each one.
class Probe : public platform::Component {
public:
    void Start() override {
        GameEngine::Instance()->board.Listen(this, [this](const BoardModel::Notice& notice) {
            if (notice.linksChanged) {
                ++linkNotices;
                matchedAtEveryNotice = matchedAtEveryNotice && ModelMatchesLinks();
            }
        });
    }

    /// Every cell's tile in the model is the one its component and its joint link, and the
    /// other way round.
    static bool ModelMatchesLinks() {
        const BoardModel& model = GameEngine::Instance()->board;
        size_t linked = 0;
        for (SceneObject* o : LinkageUtils::FindAllPlaceHolders()) {
            const auto* cell = o->GetComponent<PlaceHolder>();
            const MathObject* tile = cell->linkedMathObject.Get();
            const SceneObject* tileObject = tile != nullptr ? &tile->Object() : nullptr;
            const bool joint = LinkageUtils::GetPlaceHolderJoint(o) != nullptr;
            if (model.TileIn(cell) != tileObject || joint != (tile != nullptr) ||
                (tile != nullptr && model.CellOf(tileObject) != cell)) {
                return false;
            }
            linked += tile != nullptr ? 1 : 0;
        }
        for (SceneObject* o : LinkageUtils::FindAllMathObjects()) {
            if (model.CellOf(o) != o->GetComponent<MathObject>()->linkedPlaceHolder.Get()) {
                return false;
            }
        }
        return linked == model.LinkedCount();
    }

    int linkNotices = 0;
    bool matchedAtEveryNotice = true;
};

class BoardModelTest : public testsupport::PuzzleFixture {
protected:
    void StartBoard() { StartLevel("+1", std::vector<std::string>{"2+7=9"}); }
    Probe* Listen() {
        auto* probe = GameEngine::Instance()->Object().AddComponent<Probe>();
        Frame();  // its Start
        return probe;
    }
    void TapAt(glm::vec2 world) {
        const glm::vec2 at = ToScreen(world);
        PointerFrame(at, true, true, false);
        PointerFrame(at, false, false, true);
    }
    void Type(const std::string& text) {
        platform::InputFrame input;
        input.typed = text;
        Frame(input);
    }
    static PlaceHolder* Cell(size_t i) { return Board()[0][i]; }
    static BoardModel& Model() { return GameEngine::Instance()->board; }
};

struct Move {
    const char* name;
    std::function<void(BoardModelTest&)> before;  ///< sets the board up, unheard
    std::function<void(BoardModelTest&)> move;
    int notices;  ///< one per tile that changed cell
};

// The fixture's helpers are protected: the table reaches them through the test's own class.
class BoardMoves : public BoardModelTest, public ::testing::WithParamInterface<Move> {
public:
    using BoardModelTest::Cell;
    using BoardModelTest::DragTile;
    using BoardModelTest::Fill;
    using BoardModelTest::FreeTile;
    using BoardModelTest::Grip;
    using BoardModelTest::Idle;
    using BoardModelTest::Linked;
    using BoardModelTest::TapAt;
    using BoardModelTest::Type;
    using BoardModelTest::Where;
    void PressUndo() {
        platform::InputFrame input;
        input.PressKey(platform::Key::Undo);
        Frame(input);
        Idle(60);
    }
    using BoardModelTest::Board;
    /// "2+7=9" with the cells filled so far, '.' for an empty one.
    static std::string Row() {
        std::string row;
        for (const PlaceHolder* cell : Board()[0]) {
            row.push_back(Linked(cell) != nullptr ? Linked(cell)->MathSymbol : '.');
        }
        return row;
    }
};

void PrintTo(const Move& m, std::ostream* os) {
    *os << m.name;
}

TEST_P(BoardMoves, LeaveTheModelEqualToTheLinksWithOneNoticePerTileMoved) {
    StartBoard();
    GetParam().before(*this);
    Idle(10);
    Probe* probe = Listen();
    GetParam().move(*this);
    Idle(10);
    EXPECT_TRUE(Probe::ModelMatchesLinks());
    EXPECT_TRUE(probe->matchedAtEveryNotice);
    EXPECT_EQ(probe->linkNotices, GetParam().notices);
}

void Nothing(BoardModelTest&) {}

// Each tap on a placed tile is a press that picks it up and a release that links it back (two
// notices, for both tiles), then each of the two tiles leaves its cell and takes the other's.
constexpr int SWAP_NOTICES = 2 + 2 + 2 * 2;

INSTANTIATE_TEST_SUITE_P(
    Table, BoardMoves,
    ::testing::Values(
        Move{"Drop", Nothing,
             [](BoardModelTest& t) {
                 auto& m = static_cast<BoardMoves&>(t);
                 m.DragTile(m.FreeTile('2'), m.Where(m.Cell(0)));
             },
             1},
        Move{"DragOut", [](BoardModelTest& t) { static_cast<BoardMoves&>(t).Fill(0, "2"); },
             [](BoardModelTest& t) {
                 auto& m = static_cast<BoardMoves&>(t);
                 m.DragTile(&m.Linked(m.Cell(0))->Object(),
                            m.Where(m.Cell(0)) + glm::vec2(0, -2.5f));
             },
             1},
        Move{"MoveToAnotherCell",
             [](BoardModelTest& t) { static_cast<BoardMoves&>(t).Fill(0, "2"); },
             [](BoardModelTest& t) {
                 auto& m = static_cast<BoardMoves&>(t);
                 m.DragTile(&m.Linked(m.Cell(0))->Object(), m.Where(m.Cell(4)));
             },
             2},  // out of the first cell, into the last
        Move{"Tap", Nothing,
             [](BoardModelTest& t) {
                 auto& m = static_cast<BoardMoves&>(t);
                 m.TapAt(m.Grip(m.FreeTile('7')));
                 m.Idle(20);
                 m.TapAt(m.Where(m.Cell(2)));
                 m.Idle(60);
             },
             1},
        Move{"Swap", [](BoardModelTest& t) { static_cast<BoardMoves&>(t).Fill(0, "2+7"); },
             [](BoardModelTest& t) {
                 // A placed tile selected by a tap, then a tap on a filled cell: the two trade.
                 auto& m = static_cast<BoardMoves&>(t);
                 m.TapAt(m.Grip(&m.Linked(m.Cell(0))->Object()));
                 m.Idle(20);
                 m.TapAt(m.Where(m.Cell(2)));
                 m.Idle(60);
                 EXPECT_EQ(m.Row(), "7+2..");
             },
             SWAP_NOTICES},
        Move{"Undo", [](BoardModelTest& t) { static_cast<BoardMoves&>(t).Fill(0, "2"); },
             [](BoardModelTest& t) { static_cast<BoardMoves&>(t).PressUndo(); }, 1},
        Move{"Hint", Nothing,
             [](BoardModelTest& t) {
                 platform::SceneManager::ActiveScene().FindObjectOfType<HintManager>()->ShowHint();
                 static_cast<BoardMoves&>(t).Idle(60);
             },
             1},
        Move{"RestoredPlacement",
             [](BoardModelTest& t) { static_cast<BoardMoves&>(t).Fill(0, "2+7"); },
             [](BoardModelTest& t) {
                 // Taken out tile by tile, then the kept placement comes back in one change.
                 auto& m = static_cast<BoardMoves&>(t);
                 for (size_t i = 0; i < 3; ++i) {
                     LinkageUtils::UnlinkPlaceholder(&m.Cell(i)->Object());
                 }
                 BoardHistory::RestorePlacement(*LevelManager::currentLevel, m.Board());
                 EXPECT_EQ(m.Row(), "2+7..");
             },
             3 + 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
