// The hint in the real puzzle scene: which cell it fills and with which tile, the glides, moving
// a wrong tile aside to free space, pausing, and the save check.
#include "hints/HintManager.h"

#include <gtest/gtest.h>

#include <set>

#include "HintFixture.h"
#include "game/Game.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

class HintManagerTest : public testsupport::HintFixture {
protected:
    static void ExpectLandedIn(const PlaceHolder* cell, char symbol) {
        const MathObject* tile = Linked(cell);
        ASSERT_NE(tile, nullptr) << "the cell is still empty";
        EXPECT_EQ(tile->MathSymbol, symbol);
        EXPECT_EQ(tile->linkedPlaceHolder.Get(), cell);
        const glm::vec3 at = tile->Object().Position();
        const glm::vec3 want = cell->Object().Position();
        EXPECT_LE(glm::length(glm::vec2(at) - glm::vec2(want)), 0.1f);
        EXPECT_EQ(at.z, 0.0f);
        EXPECT_FALSE(tile->Object().GetComponent<SimpleDraggable>()->dragging);
        EXPECT_FALSE(tile->Object().GetComponent<platform::Animator>()->GetBool("isPicked"));
    }
};

TEST_F(HintManagerTest, OnAnEmptyBoardOneRandomCellGetsItsTile) {
    const std::string solution = "2+7=9";
    std::set<size_t> chosen;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        StartLevel("+1", std::vector<std::string>{solution});
        platform::Random::Seed(seed);
        Hints()->ShowHint();
        Settle();
        ASSERT_EQ(LinkedCells(), 1) << "seed " << seed;
        for (size_t j = 0; j < solution.size(); ++j) {
            if (Linked(Board()[0][j]) != nullptr) {
                ExpectLandedIn(Board()[0][j], solution[j]);
                chosen.insert(j);
            }
        }
    }
    EXPECT_GT(chosen.size(), 1u) << "the cell is drawn at random";
}

TEST_F(HintManagerTest, AnEmptyCellIsPreferredToAnyNumberOfWrongOnes) {
    // Solution 12+34=46 (board of 8 cells): fill seven cells wrongly, leave cell 4 empty.
    StartLevel("+7", std::vector<std::string>{"12+34=46"});
    const std::vector<std::pair<size_t, char>> wrong = {{0, '4'}, {1, '3'}, {2, '='}, {3, '6'},
                                                        {5, '+'}, {6, '1'}, {7, '2'}};
    for (auto [j, symbol] : wrong) {
        Put(symbol, Board()[0][j]);
    }
    Hints()->ShowHint();
    Settle();
    ExpectLandedIn(Board()[0][4], '4');
}

TEST_F(HintManagerTest, AWrongTileMovesToFreeSpaceAndTheRightOneGlidesIn) {
    // Solution 2+7=9, laid as 9+2=7: cells 0, 2 and 4 are wrong, and each right tile sits in
    // another wrong cell.
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    const std::string laid = "9+2=7";
    for (size_t j = 0; j < laid.size(); ++j) {
        Put(laid[j], Board()[0][j]);
    }
    Idle(60);  // the springs settle the tiles on their cells
    std::vector<glm::vec3> before;
    for (SceneObject* o : LinkageUtils::FindAllObjects()) {
        before.push_back(o->Position());
    }
    Hints()->ShowHint();
    PlaceHolder* target = nullptr;  // the cell being filled: the one whose tile is sent away
    SceneObject* sentAway = nullptr;
    // Both glides began at once: two tiles are moving, both unlinked.
    std::vector<SceneObject*> moving;
    for (SceneObject* o : LinkageUtils::FindAllMathObjects()) {
        if (o->GetComponent<SimpleDraggable>()->dragging) {
            moving.push_back(o);
        }
    }
    ASSERT_EQ(moving.size(), 2u);
    for (SceneObject* o : moving) {
        EXPECT_EQ(LinkageUtils::GetLinkedPlaceHolder(o), nullptr);
        if (o->GetComponent<platform::Animator>()->GetBool("isPicked")) {
            continue;  // the hinted tile
        }
        sentAway = o;
    }
    ASSERT_NE(sentAway, nullptr) << "the cell's wrong tile is moved aside without isPicked";
    const char wrongSymbol = sentAway->GetComponent<MathObject>()->MathSymbol;
    for (size_t j = 0; j < laid.size(); ++j) {
        if (laid[j] == wrongSymbol) {
            target = Board()[0][j];
        }
    }
    ASSERT_NE(target, nullptr);

    // Follow the tile sent away to the frame its glide ends.
    for (int i = 0; i < 120 && sentAway->GetComponent<SimpleDraggable>()->dragging; ++i) {
        Frame();
    }
    ASSERT_FALSE(sentAway->GetComponent<SimpleDraggable>()->dragging);
    const glm::vec3 landed = sentAway->Position();
    EXPECT_EQ(landed.z, 0.0f);
    for (const glm::vec3& p : before) {
        // The spot is at least 2.0 away; the glide stops within 0.1 of it.
        EXPECT_GE(glm::length(glm::vec2(landed) - glm::vec2(p)), 2.0f - 0.1f);
    }
    Settle();
    const std::string solution = "2+7=9";
    const size_t j = static_cast<size_t>(std::find(Board()[0].begin(), Board()[0].end(), target) -
                                         Board()[0].begin());
    ExpectLandedIn(target, solution[j]);
    // The hinted tile came out of another wrong cell, which is now empty; the rest is as it was.
    EXPECT_EQ(LinkedCells(), 4);
    EXPECT_EQ(Linked(Board()[0][1])->MathSymbol, '+');
    EXPECT_EQ(Linked(Board()[0][3])->MathSymbol, '=');
}

TEST_F(HintManagerTest, ATrueEquationThatDiffersFromTheSaveCountsAsWrong) {
    // 7+2=9 is true, but the save says 2+7=9: cells 0 and 2 are wrong. The game is paused so
    // the full board is not taken as a win before the hint.
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Game::Pause();
    const std::string laid = "7+2=9";
    for (size_t j = 0; j < laid.size(); ++j) {
        Put(laid[j], Board()[0][j]);
    }
    testsupport::LogCapture log;
    Hints()->ShowHint();
    EXPECT_FALSE(log.Contains(platform::LogLevel::Info, HintManager::NO_PLACEHOLDERS_MESSAGE));
    EXPECT_EQ(Hints()->RunningTaskCount(), 2) << "a wrong tile out, the right one in";
}

TEST_F(HintManagerTest, WhenEveryCellIsCorrectItLogsAndNothingMoves) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Game::Pause();  // as under the confirmation menu: the full board is not yet a win
    const std::string solution = "2+7=9";
    for (size_t j = 0; j < solution.size(); ++j) {
        Put(solution[j], Board()[0][j]);
    }
    const std::vector<glm::vec3> before = TilePositions();
    testsupport::LogCapture log;
    Hints()->ShowHint();
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Info, "Failed to show hint: No placeholders available"));
    EXPECT_EQ(Hints()->RunningTaskCount(), 0);
    Idle(5);
    EXPECT_EQ(TilePositions(), before);
    EXPECT_EQ(LinkedCells(), 5);
}

TEST_F(HintManagerTest, APauseFreezesTheGlideAndResumingFinishesIt) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Hints()->ShowHint();
    Idle(10);
    SceneObject* tile = nullptr;
    for (SceneObject* o : LinkageUtils::FindAllMathObjects()) {
        if (o->GetComponent<SimpleDraggable>()->dragging) {
            tile = o;
        }
    }
    ASSERT_NE(tile, nullptr);
    Game::Pause();
    Frame();
    const glm::vec3 frozen = tile->Position();
    Idle(90);
    EXPECT_EQ(tile->Position(), frozen);
    EXPECT_TRUE(tile->GetComponent<SimpleDraggable>()->dragging);
    EXPECT_EQ(Hints()->RunningTaskCount(), 1);
    Game::Resume();
    Settle();
    ASSERT_EQ(LinkedCells(), 1);
    EXPECT_EQ(tile->GetComponent<MathObject>()->linkedPlaceHolder.Get() != nullptr, true);
    ExpectLandedIn(tile->GetComponent<MathObject>()->linkedPlaceHolder.Get(),
                   tile->GetComponent<MathObject>()->MathSymbol);
}

TEST_F(HintManagerTest, WithoutAValidSaveNoHintIsGiven) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> save;  // none: deleted
    };
    for (const Case& c : {Case{"no save", std::nullopt},
                          Case{"two equations for one", std::vector<std::string>{"2+7=9", "1+1=2"}},
                          Case{"not an equation", std::vector<std::string>{"2+7x9"}}}) {
        StartLevel("+1", std::vector<std::string>{"2+7=9"});
        std::optional<GameSave> save;
        if (c.save) {
            save.emplace();
            save->equationStrings = *c.save;
        }
        UserData::SetGameSave(save);
        const std::vector<glm::vec3> before = TilePositions();
        testsupport::LogCapture log;
        Hints()->ShowHint();
        EXPECT_EQ(Hints()->RunningTaskCount(), 0) << c.name;
        Idle(5);
        EXPECT_EQ(LinkedCells(), 0) << c.name;
        EXPECT_FALSE(log.Contains(platform::LogLevel::Info, HintManager::NO_PLACEHOLDERS_MESSAGE))
            << c.name;
    }
}

TEST_F(HintManagerTest, WhenNoTileQualifiesTheWrongTileStillMovesAsideAndNothingMovesIn) {
    // The board holds 2 + 7 = 9; the save now says 3+6=9 (as a stored board that no longer
    // matches the tiles). Cells 0 and 2 are wrong, and no tile bears '3' or '6'.
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Game::Pause();
    const std::string laid = "2+7=9";
    for (size_t j = 0; j < laid.size(); ++j) {
        Put(laid[j], Board()[0][j]);
    }
    GameSave save;
    save.equationStrings = std::vector<std::string>{"3+6=9"};
    UserData::SetGameSave(save);
    Hints()->ShowHint();
    EXPECT_EQ(Hints()->RunningTaskCount(), 1) << "only the wrong tile moves";
    Game::Resume();
    Settle();
    EXPECT_NE(Linked(Board()[0][0]) == nullptr, Linked(Board()[0][2]) == nullptr)
        << "one of the two wrong cells is emptied";
    EXPECT_EQ(LinkedCells(), 4);
}

TEST_F(HintManagerTest, FreeSpaceIsAtLeastTwoAwayFromEveryTileAndCell) {
    StartLevel("+#");  // the crossword: many tiles and cells close together
    const std::vector<SceneObject*> objects = LinkageUtils::FindAllObjects();
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        platform::Random::Seed(seed);
        const glm::vec3 from = Board()[1][2]->Object().Position();
        const glm::vec3 spot = HintManager::FindEmptySpaceFrom(from);
        EXPECT_EQ(spot.z, 0.0f);
        EXPECT_FALSE(HintManager::IsCloseToAny(spot, objects)) << "seed " << seed;
        for (const SceneObject* o : objects) {
            EXPECT_GE(glm::length(glm::vec2(o->Position()) - glm::vec2(spot)), 2.0f);
        }
    }
}

TEST_F(HintManagerTest, FreeSpaceAroundALoneObjectLiesOnTheFirstCircleOfRadiusTwo) {
    // A scene with one tile: the circles of radius 0.2 (attempts 1 to 51), 0.4, 0.6, ... are
    // all within 2.0 of it until the radius reaches 2.0.
    platform::SceneManager::RegisterScene("Lone", [](platform::Scene& s) {
        s.CreateObject("tile")->SetTag(LinkageUtils::MATH_OBJECT_TAG);
    });
    platform::SceneManager::LoadSceneNow("Lone");
    const glm::vec3 at{1.5f, -2.0f, 0.0f};
    platform::SceneManager::ActiveScene().Find("tile")->SetPosition(at);
    float radius = HintManager::SEARCH_RADIUS;
    for (int attempt = 1; attempt < HintManager::GROWTH_FROM_ATTEMPT + 9; ++attempt) {
        if (attempt >= HintManager::GROWTH_FROM_ATTEMPT) {
            radius += HintManager::SEARCH_RADIUS;  // single precision, as the search grows it
        }
    }
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        platform::Random::Seed(seed);
        const glm::vec3 spot = HintManager::FindEmptySpaceFrom(at + glm::vec3(0, 0, 3));
        const float distance = glm::length(glm::vec2(spot) - glm::vec2(at));
        EXPECT_GE(distance, 2.0f);
        // Radius 2.0 is reached at attempt 60 (or, by rounding, one circle later).
        EXPECT_NEAR(distance, radius, 0.2f + 1e-4f) << "seed " << seed;
        EXPECT_EQ(spot.z, 0.0f);
    }
}

TEST_F(HintManagerTest, CloseMeansUnderTwoInXAndYOnly) {
    platform::SceneManager::RegisterScene("One", [](platform::Scene& s) { s.CreateObject("o"); });
    platform::SceneManager::LoadSceneNow("One");
    SceneObject* o = platform::SceneManager::ActiveScene().Find("o");
    o->SetPosition({0, 0, 0});
    struct Case {
        glm::vec3 position;
        bool close;
    };
    for (const Case& c : {Case{{1.99f, 0, 0}, true}, Case{{2.0f, 0, 0}, false},
                          Case{{0, -1.5f, 40}, true}, Case{{1.4f, 1.4f, 0}, true},
                          Case{{1.4f, 1.4f, -5}, true}, Case{{1.5f, 1.33f, 0}, false}}) {
        EXPECT_EQ(HintManager::IsCloseToAny(c.position, {o}), c.close)
            << c.position.x << "," << c.position.y << "," << c.position.z;
    }
    EXPECT_FALSE(HintManager::IsCloseToAny({0, 0, 0}, {}));
}

TEST_F(HintManagerTest, ACrossingCellBelongsToItsFirstEquation) {
    // Across at (0,2) and down at (2,0): they share character 2 of both.
    StartLevel("-|-", std::vector<std::string>{"1+2=3", "5+2=7"});
    const std::vector<std::string> strings = {"1+2=3", "5+2=7"};
    PlaceHolder* crossing = Board()[0][2];
    ASSERT_EQ(Board()[1][2], crossing) << "one placeholder stands in both equations";
    EXPECT_EQ(HintManager::GetEquationIndex(Board(), crossing), 0);
    EXPECT_EQ(HintManager::GetEquationIndex(Board(), Board()[1][4]), 1);
    EXPECT_EQ(HintManager::GetCorrectMathSymbolForPlaceholder(Board()[1][4], Board(), strings),
              '7');
    EXPECT_EQ(HintManager::GetCorrectMathSymbolForPlaceholder(crossing, Board(), strings), '2');
    // A placeholder on no equation, or strings shorter than the board, have no answer.
    EXPECT_EQ(HintManager::GetEquationIndex(Board(), nullptr), -1);
    EXPECT_EQ(HintManager::GetCorrectMathSymbolForPlaceholder(Board()[1][4], Board(), {"1+2=3"}),
              std::nullopt);
    EXPECT_EQ(
        HintManager::GetCorrectMathSymbolForPlaceholder(Board()[1][4], Board(), {"1+2=3", "5+2"}),
        std::nullopt);
}

TEST_F(HintManagerTest, TheTileToMoveIsTheFirstThatIsFreeOrMisplaced) {
    // 1+1=2 has two '1' tiles; put the first one (in scene order) where it belongs.
    StartLevel("+1", std::vector<std::string>{"1+1=2"});
    Game::Pause();
    const std::vector<std::string> strings = {"1+1=2"};
    std::vector<SceneObject*> ones = LinkageUtils::FindMathObjectsForSymbol('1');
    ASSERT_EQ(ones.size(), 2u);
    LinkageUtils::CreateLink(&Board()[0][0]->Object(), ones[0]);
    EXPECT_EQ(HintManager::FindMathObjectToMove(ones, Board(), strings), ones[1]);
    // Both in place: none. The first one in the other's cell is fine there too ('1' = '1').
    LinkageUtils::CreateLink(&Board()[0][2]->Object(), ones[1]);
    EXPECT_EQ(HintManager::FindMathObjectToMove(ones, Board(), strings), nullptr);
    // Misplaced: the '1' in the '2' cell is chosen.
    LinkageUtils::CreateLink(&Board()[0][4]->Object(), ones[0]);
    EXPECT_EQ(HintManager::FindMathObjectToMove(ones, Board(), strings), ones[0]);
    EXPECT_EQ(HintManager::FindMathObjectToMove({}, Board(), strings), nullptr);
}

}  // namespace
