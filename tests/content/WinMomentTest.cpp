// The win moment: the placed tiles pop one after another and a few sparks rise, once; the win
// menu still opens 0.2 s after the win, slides in over about 0.3 s below the green board and
// takes presses from its first frame.
#include "content/WinCelebration.h"

#include <gtest/gtest.h>

#include "../board/PuzzleFixture.h"
#include "content/BoardTemplates.h"
#include "game/LevelManager.h"
#include "platform/ui/UiElement.h"

using namespace sumcross;
using content::WinCelebration;
using platform::SceneObject;

namespace {

class WinMomentTest : public testsupport::PuzzleFixture {
protected:
    /// Fills "+1" but for its last cell, then drops the last tile; returns when the drop's
    /// release frame has run (the win follows within a few physics steps).
    void WinFirstLevel() {
        StartLevel("+1");
        const std::string solution = (*UserData::GetGameSave("+1")->equationStrings)[0];
        Fill(0, solution.substr(0, solution.size() - 1));
        SceneObject* last = FreeTile(solution.back());
        ASSERT_NE(last, nullptr);
        const glm::vec2 target = Where(Board()[0].back());
        const glm::vec2 grip = Grip(last);
        Press(grip);
        DragTo(target + grip - Where(last));
        Release();
    }
    static int Sparks() {
        int n = 0;
        for (const SceneObject* o : platform::SceneManager::ActiveScene().AllObjects()) {
            n += o->IsAlive() && o->Name() == "Spark" ? 1 : 0;
        }
        return n;
    }
    static WinCelebration* Celebration() {
        return GameEngine::Instance()->Object().GetComponent<content::WinCelebration>();
    }
    static platform::UiRect CardRect() {
        return MenuNamed("WinMenu")
            ->modalScreen->FindChild("Card")
            ->GetComponent<platform::UiElement>()
            ->ScreenRect();
    }
};

TEST_F(WinMomentTest, TilesPopInBoardOrderSparksRiseAndAllOfItHappensOnce) {
    WinFirstLevel();
    int frames = 0;
    while (GameEngine::Instance()->GameState() != GameState::Win && frames++ < 30) {
        Frame();
    }
    ASSERT_EQ(GameEngine::Instance()->GameState(), GameState::Win);
    ASSERT_TRUE(Celebration()->Started()) << "it starts in the frame of the win";
    const auto tiles = Celebration()->Tiles();
    ASSERT_EQ(tiles.size(), Board()[0].size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].Get(), &Linked(Board()[0][i])->Object()) << "board order, cell " << i;
    }
    EXPECT_EQ(Sparks(), WinCelebration::SPARKS);

    // Each tile's largest scale comes later than the one before it, and every tile pops.
    std::vector<int> peakFrame(tiles.size(), -1);
    std::vector<float> peak(tiles.size(), 1);
    for (int f = 0; f < 90; ++f) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            const float s = tiles[i]->LocalScale().x;
            if (s > peak[i]) {
                peak[i] = s;
                peakFrame[i] = f;
            }
        }
        Frame();
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_GT(peak[i], 1.15f) << "tile " << i << " pops";
        if (i > 0) {
            EXPECT_GT(peakFrame[i], peakFrame[i - 1]) << "tile " << i << " pops after " << i - 1;
        }
        EXPECT_FLOAT_EQ(tiles[i]->LocalScale().x, 1) << "tile " << i << " ends at its size";
    }
    EXPECT_EQ(Sparks(), 0) << "the sparks are gone";
    Idle(60);
    EXPECT_EQ(Sparks(), 0) << "and nothing plays again";
}

TEST_F(WinMomentTest, TheWinMenuSlidesInBelowTheBoardAtItsOwnTimeAndTakesPressesAtOnce) {
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(360, 640)}) {
        platform::Screen::Set(screen.x, screen.y, 1);
        WinFirstLevel();
        int sinceWin = -1;
        for (int f = 0; f < 40 && !MenuNamed("WinMenu")->IsOpen(); ++f) {
            Frame();
            if (sinceWin >= 0 || GameEngine::Instance()->GameState() == GameState::Win) {
                ++sinceWin;
            }
        }
        ASSERT_TRUE(MenuNamed("WinMenu")->IsOpen());
        // 0.2 s of game time: 12 frames of 1/60 s, give or take the frame the win lands in.
        EXPECT_GE(sinceWin, 11);
        EXPECT_LE(sinceWin, 13);

        const float start = CardRect().max.y;
        Idle(6);
        const float middle = CardRect().max.y;
        Idle(20);
        const float end = CardRect().max.y;
        EXPECT_LT(start, middle) << "the card rises";
        EXPECT_LT(middle, end) << "still rising a tenth of a second in";
        Idle(5);
        EXPECT_FLOAT_EQ(CardRect().max.y, end) << "settled after about 0.3 s";

        // The board stays in view above the card.
        for (const PlaceHolder* cell : Board()[0]) {
            const glm::vec2 bottom =
                ToScreen(Where(cell) - glm::vec2(0, 0.5f * content::TILE_SIZE));
            EXPECT_GT(bottom.y, end) << "a cell is hidden by the win card at " << screen.x;
        }
        UserData::SetGameSave(std::nullopt);
    }
}

TEST_F(WinMomentTest, NextTakesAPressInTheFrameTheMenuOpens) {
    WinFirstLevel();
    for (int f = 0; f < 40 && !MenuNamed("WinMenu")->IsOpen(); ++f) {
        Frame();
    }
    ASSERT_TRUE(MenuNamed("WinMenu")->IsOpen());
    Tap("NextButton");
    Frame();
    ASSERT_NE(LevelManager::currentLevel, nullptr);
    EXPECT_EQ(LevelManager::currentLevel->levelId, "+2");
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
}

}  // namespace
