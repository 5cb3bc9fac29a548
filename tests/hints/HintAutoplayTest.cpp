// The whole hint path with the built-in test-mode video: the hint autoplayer in the real puzzle
// scene, and the game binary run with --autoplay=hints.
#include "../RunSumcross.h"
#include "autoplay/HintAutoplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../TempDir.h"
#include "HintFixture.h"
#include "platform/core/Log.h"
#include "platform/services/TestModeAds.h"

using namespace sumcross;
using platform::TestModeAds;

namespace {

class HintAutoplayTest : public testsupport::HintFixture {
protected:
    void Install(TestModeAds::Mode mode) {
        platform::Ads::SetService(std::make_unique<TestModeAds>(mode));
        ads = nullptr;
    }
    /// Runs frames driven by the autoplayer until the board is won or `frames` have run.
    int Play(HintAutoplay& autoplay, int frames) {
        int run = 0;
        for (; run < frames; ++run) {
            if (GameEngine::Instance()->GameState() == GameState::Win) {
                break;
            }
            Frame(autoplay.Next({}));
            errorDialogSeen = errorDialogSeen || MenuNamed("HintErrorRetryDialog")->IsOpen();
        }
        return run;
    }
    bool errorDialogSeen = false;
};

TEST_F(HintAutoplayTest, SolvesABoardThroughHintsAloneWithTheTestVideo) {
    Install(TestModeAds::Mode::Ready);
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    HintAutoplay autoplay;
    testsupport::LogCapture log;
    Play(autoplay, 5000);
    ASSERT_EQ(GameEngine::Instance()->GameState(), GameState::Win);
    EXPECT_EQ(UserData::GetLevelWins("+1"), 1);
    EXPECT_EQ(autoplay.HintsRequested(), 5) << "one hint per cell, each video watched to its end";
    EXPECT_FALSE(log.ContainsSubstring("DO NOT REWARD"));
    const std::string solution = "2+7=9";
    for (size_t j = 0; j < solution.size(); ++j) {
        ASSERT_NE(Linked(Board()[0][j]), nullptr);
        EXPECT_EQ(Linked(Board()[0][j])->MathSymbol, solution[j]);
    }
}

TEST_F(HintAutoplayTest, WithoutAVideoItNeverSolvesTheBoard) {
    struct Case {
        TestModeAds::Mode mode;
        bool errorDialog;        // never ready: the error dialog every time
        const char* logMessage;  // every show fails: the error is logged
    };
    for (const Case c : {Case{TestModeAds::Mode::Never, true, nullptr},
                         Case{TestModeAds::Mode::Fail, false, "Video failed to show"}}) {
        Install(c.mode);
        StartLevel("+1", std::vector<std::string>{"2+7=9"});
        HintAutoplay autoplay;
        errorDialogSeen = false;
        testsupport::LogCapture log;
        Play(autoplay, 1500);
        EXPECT_NE(GameEngine::Instance()->GameState(), GameState::Win);
        EXPECT_EQ(LinkedCells(), 0);
        EXPECT_EQ(UserData::GetLevelWins("+1"), 0);
        EXPECT_GE(autoplay.HintsRequested(), 1);
        if (c.errorDialog) {
            EXPECT_TRUE(errorDialogSeen);
        }
        if (c.logMessage != nullptr) {
            EXPECT_TRUE(log.Contains(platform::LogLevel::Error, c.logMessage));
            EXPECT_GE(autoplay.HintsRequested(), 2) << "it asks again after a failure";
        }
    }
}

// --- The game binary ---------------------------------------------------------------------------

std::string Sumcross(const std::string& arguments) {
    return testsupport::RunSumcross(arguments).output;
}

TEST(HintAutoplayGame, HintsAloneWinTheFirstLevelOnlyWhenVideosPlay) {
    struct Case {
        const char* ads;
        bool won;
    };
    for (const Case c : {Case{"", true}, Case{"--ads=never", false}}) {
        testsupport::TempDir dir;
        // A small frame: the software renderer is the slow part of a headless run. Five hints
        // of a five-second video each need about 2,000 frames.
        const std::string run = Sumcross(
            "--headless --level +1 --autoplay=hints --frames 3200 "
            "--size 270x480 --ads-game-id 7654321 --data-dir '" +
            dir.path().string() + "' " + c.ads);
        const std::string prefs = Sumcross("prefs --data-dir '" + dir.path().string() + "'");
        const bool won = prefs.find("{\"key\":\"level.+1.wins\",\"value\":1}") != std::string::npos;
        EXPECT_EQ(won, c.won) << c.ads << "\n" << prefs << "\n" << run;
        EXPECT_EQ(run.find("7654321"), std::string::npos);
    }
}

}  // namespace
