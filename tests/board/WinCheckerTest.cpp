// Win detection in the real puzzle scene: colours, any true arrangement wins, one win counted,
// the save deleted and both events sent once 0.2 s later with the win menu, a level that needs
// three wins reloads twice first; and the judging of a filled equation.
#include "board/WinChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "PuzzleFixture.h"
#include "game/BoardPlacement.h"
#include "game/LastGameState.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSlider.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

class WinCheckerTest : public testsupport::PuzzleFixture {
protected:
    static platform::Color ColorOf(const SceneObject* tile) {
        return tile->GetComponent<platform::SpriteRenderer>()->color;
    }
    static int WinSounds() {
        return platform::SceneManager::ActiveScene()
            .Find("WinSound")
            ->GetComponent<platform::AudioSource>()
            ->PlayCount();
    }
    static bool WinMenuOpen() { return MenuNamed("WinMenu")->IsOpen(); }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

TEST_F(WinCheckerTest, JudgingAFilledEquation) {
    const struct {
        const char* text;
        bool correct;
    } cases[] = {
        {"2+7=9", true},
        {"7+2=9", true},
        {"2+7=8", false},
        {"8/2=4", true},
        {"7/2=3", false},
        {"3*4=12", true},
        {"1=1=1", false},
        {"5/0=1", false},
        {"2+7=", false},
        {"=2+7", false},
        {"27", false},
        {"", false},
        {"99999999999999999999=1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WinChecker::ComputeMath(c.text), c.correct) << c.text;
    }
}

TEST_F(WinCheckerTest, SwappedAddendsWinOnceCountedSavedGoneEventsAndMenuAfterADelay) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Fill(0, "7+2=");
    Idle(3);
    for (SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        EXPECT_EQ(ColorOf(tile), WinChecker::DEFAULT_COLOR) << "nothing is complete yet";
    }
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);

    Fill(0, "7+2=9");  // the frame that links the last tile runs the win
    GameEngine* engine = GameEngine::Instance();
    EXPECT_EQ(engine->GameState(), GameState::Win);
    for (SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        EXPECT_EQ(ColorOf(tile), WinChecker::CORRECT_COLOR);
    }
    EXPECT_EQ(UserData::GetLevelWins("+1"), 1);
    EXPECT_EQ(WinSounds(), 1);
    EXPECT_FALSE(platform::SceneManager::ActiveScene()
                     .Find("HintButton")
                     ->GetComponent<platform::UiButton>()
                     ->Enabled());
    // Fill settles for 20 frames after the drop, so the 0.2 s have passed: check the order by
    // replaying a win with a fresh board instead of relying on frame counting here.
    EXPECT_FALSE(UserData::GetGameSave("+1").has_value());
    EXPECT_EQ(Count("GameCompleted:+1"), 1);
    EXPECT_EQ(Count("LevelCompleted:+1"), 1);
    EXPECT_TRUE(WinMenuOpen());
    EXPECT_EQ(LastGameState::wonLevel, "+1");
    Idle(30);
    EXPECT_EQ(UserData::GetLevelWins("+1"), 1) << "a won board counts once";
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(WinCheckerTest, TheWinCountStopsAtItsLargestValue) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    UserData::SetLevelWins(std::numeric_limits<int32_t>::max());
    Fill(0, "2+7=9");
    EXPECT_EQ(UserData::GetLevelWins("+1"), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(WinMenuOpen()) << "a replay of a completed level";
}

TEST_F(WinCheckerTest, TheEndOfTheWinComesTwoTenthsOfASecondAfterTheWin) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Fill(0, "2+7=");
    // The last tile by hand, then frame by frame.
    SceneObject* nine = FreeTile('9');
    Press(Where(nine));
    DragTo(Where(Board()[0][4]));
    Release();
    int frames = 0;
    while (GameEngine::Instance()->GameState() != GameState::Win && frames < 10) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(GameEngine::Instance()->GameState(), GameState::Win);
    const double wonAt = platform::Time::GameTime();
    // Counted with the save and the placement gone in one step: a stop now leaves no board to
    // win a second time.
    EXPECT_EQ(UserData::GetLevelWins("+1"), 1);
    EXPECT_FALSE(UserData::GetGameSave("+1").has_value()) << "the save goes with the win";
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(BoardPlacement::Key("+1")));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(WinMenuOpen());
    while (!WinMenuOpen() && platform::Time::GameTime() - wonAt < 1) {
        EXPECT_TRUE(events.empty());
        Frame();
    }
    EXPECT_NEAR(platform::Time::GameTime() - wonAt, 0.2, 1.5 * FRAME);
    EXPECT_EQ((std::vector<std::string>{"GameCompleted:+1", "LevelCompleted:+1"}), events);
}

TEST_F(WinCheckerTest, AFalseFilledEquationKeepsTheDefaultColour) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    Fill(0, "9+7=2");
    Idle(2);
    for (SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        EXPECT_EQ(ColorOf(tile), WinChecker::DEFAULT_COLOR);
    }
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
}

TEST_F(WinCheckerTest, ACorrectCrossingEquationColoursItsTilesAndTheSharedOne) {
    // "-|-" is a cross of two equations; fill one correctly and leave the other open.
    const LevelDef* cross = LevelsData::GetLevelById("-|-");
    ASSERT_NE(cross, nullptr);
    StartLevel("-|-");
    const std::vector<std::string> solution = *UserData::GetGameSave("-|-")->equationStrings;
    Fill(0, solution[0]);
    Idle(2);
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
    for (SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        const bool inFirst = static_cast<bool>(tile->GetComponent<MathObject>()->linkedPlaceHolder);
        EXPECT_EQ(ColorOf(tile), inFirst ? WinChecker::CORRECT_COLOR : WinChecker::DEFAULT_COLOR);
    }
}

// The catalogue's levels need one win; a test level needs three.
class ThreeWinsTest : public WinCheckerTest {
protected:
    void SetUp() override {
        WinCheckerTest::SetUp();
        level_ = const_cast<LevelDef*>(LevelsData::GetLevelById("+1"));
        saved_ = level_->winsRequired;
        level_->winsRequired = 3;
    }
    void TearDown() override {
        level_->winsRequired = saved_;
        WinCheckerTest::TearDown();
    }
    void WinBoard() {
        const std::vector<std::string> solution = *UserData::GetGameSave("+1")->equationStrings;
        Fill(0, solution[0]);
        Idle(15);  // past the 0.2 s and the reload at the end of that frame
    }

private:
    LevelDef* level_ = nullptr;
    int32_t saved_ = 1;
};

TEST_F(ThreeWinsTest, TheFirstTwoWinsReloadTheLevelAndTheThirdOpensTheMenu) {
    StartLevel("+1");
    const auto* slider = platform::SceneManager::ActiveScene()
                             .Find("levelProgressSlider")
                             ->GetComponent<platform::UiSlider>();
    EXPECT_EQ(slider->maxValue, 3);
    EXPECT_EQ(slider->Value(), 0);
    for (int win = 1; win <= 2; ++win) {
        // By reference: the new scene's GameEngine may take the old one's memory.
        const platform::Ref<GameEngine> before = GameEngine::Instance();
        WinBoard();
        EXPECT_EQ(UserData::GetLevelWins("+1"), win);
        ASSERT_FALSE(before) << "win " << win << " reloads the scene";
        ASSERT_NE(GameEngine::Instance(), nullptr);
        EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
        EXPECT_FALSE(WinMenuOpen());
        EXPECT_FALSE(LastGameState::wonLevel.has_value());
        const auto* bar = platform::SceneManager::ActiveScene()
                              .Find("levelProgressSlider")
                              ->GetComponent<platform::UiSlider>();
        EXPECT_EQ(bar->Value(), win) << "the new scene shows the wins at once";
        Idle(3);
    }
    EXPECT_EQ(Count("LevelCompleted:+1"), 0);
    WinBoard();
    EXPECT_TRUE(WinMenuOpen());
    EXPECT_EQ(Count("GameCompleted:+1"), 3);
    EXPECT_EQ(Count("LevelCompleted:+1"), 1);
    EXPECT_EQ(LastGameState::wonLevel, "+1");

    Tap("PlayAgainButton");
    Idle(3);
    EXPECT_FALSE(WinMenuOpen());
    LastGameState::wonLevel.reset();
    WinBoard();
    EXPECT_TRUE(WinMenuOpen()) << "a replay past the wins required shows the menu";
    EXPECT_EQ(Count("GameCompleted:+1"), 4);
    EXPECT_EQ(Count("LevelCompleted:+1"), 1);
    EXPECT_FALSE(LastGameState::wonLevel.has_value());
}

}  // namespace
