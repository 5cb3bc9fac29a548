// The built-in test-mode advertising provider, driven through real frames and real presses.
#include "platform/services/TestModeAds.h"

#include <gtest/gtest.h>

#include <vector>

#include "../EngineTestSupport.h"
#include "platform/core/Screen.h"
#include "platform/services/TestVideoOverlay.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// Runs the provider inside a real engine, one sixtieth of a second per frame, so the tests count
// time in frames. Results arrive through the callback in ShowVideo and collect in `results` in the
// order they were reported.
class TestModeAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(540, 960);
        engine.SetPointerCapture(&ui);
    }
    // The same input is repeated in each of the `n` frames, so a press or release is sent with n =
    // 1.
    void Frames(int n, InputFrame input = {}) {
        for (int i = 0; i < n; ++i) {
            engine.RunFrame(1.0f / 60, input);
        }
    }
    // A tap takes two frames, one to press and one to release. Tests that count frames up to the
    // end of a video have to include both.
    void Tap(glm::vec2 at) {
        Frames(1, testsupport::PointerAt(at, true, true, false));
        Frames(1, testsupport::PointerAt(at, false, false, true));
    }
    void PressClose() {
        // The button is looked up at the moment of the press, because it exists only while a video
        // is shown. A failed ASSERT leaves just this helper, and the test goes on to its own
        // checks.
        SceneObject* close = SceneManager::ActiveScene().Find("CloseButton");
        ASSERT_NE(close, nullptr);
        const UiRect r = close->GetComponent<UiElement>()->ScreenRect();
        Tap(r.Center());
    }
    void ShowVideo(TestModeAds& ads) {
        ads.Show(ads.GetPlacementContent("rewardedVideo"),
                 [this](ShowResult r) { results.push_back(r); });
    }

    // Declared first, so it is constructed before the engine and destroyed after it.
    testsupport::EngineReset reset;
    Engine engine;
    UiSystem ui;
    std::vector<ShowResult> results;
};

}  // namespace

TEST_F(TestModeAdsTest, ReadyAboutOneSecondAfterInitialising) {
    TestModeAds ads;
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    ads.Initialize("1234567", true);
    Frames(30);
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    // 30 frames are half a second, and 61 just over one. The extra frame keeps rounding in the sum
    // of sixtieths from deciding the result.
    Frames(31);
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));
}

TEST_F(TestModeAdsTest, ClosingBeforeTheEndSkipsAfterItFinishesEvenWhileTheGameIsPaused) {
    TestModeAds ads;
    ads.Initialize("1234567", true);
    Frames(61);
    Time::SetTimeScale(0);  // a pausing confirmation menu is open while the video plays
    ShowVideo(ads);
    EXPECT_FALSE(ads.IsReady("rewardedVideo")) << "one video at a time";
    // One second of a five-second video, so the close comes well before the end.
    Frames(60);
    PressClose();
    ASSERT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    // The overlay is looked for only after a further frame has run, not straight after the press.
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveScene().Find("TestVideoOverlay"), nullptr);

    ShowVideo(ads);
    // 302 frames are just over five seconds. The time scale is still 0, so the video can finish
    // only if it counts unscaled time.
    Frames(60 * 5 + 2);
    PressClose();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
    Frames(5);
    EXPECT_EQ(results.size(), 2u) << "each show reports once";
}

TEST_F(TestModeAdsTest, AVideoShownByAPressRunsItsFullLength) {
    // As the hint's confirm button does: the show happens while the press is routed, and the
    // time of that frame passed before the video appeared.
    TestModeAds ads;
    ads.Initialize("1234567", true);
    Frames(61);
    SceneObject* confirm = SceneManager::ActiveScene().CreateObject("Confirm");
    confirm->AddComponent<UiElement>()->Place({0.5f, 0.5f}, {0, 0}, {200, 80});
    confirm->AddComponent<UiButton>()->AddClickHandler([&] { ShowVideo(ads); });
    const glm::vec2 at = confirm->GetComponent<UiElement>()->ScreenRect().Center();
    // The click handler, and with it the show, runs during the second frame of the tap.
    Tap(at);
    const SceneObject* shown = SceneManager::ActiveScene().Find("TestVideoOverlay");
    ASSERT_NE(shown, nullptr);
    const TestVideoOverlay* overlay = shown->GetComponent<TestVideoOverlay>();
    EXPECT_FLOAT_EQ(overlay->Remaining(), TestModeAds::VIDEO_LENGTH) << "no time has passed yet";
    // 298 of the video's 300 frames, which leaves 2/60 of a second.
    Frames(60 * 5 - 2);
    EXPECT_NEAR(overlay->Remaining(), 2.0f / 60, 1e-3f);
    PressClose();  // released one frame before the end
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
}

TEST_F(TestModeAdsTest, ForcedModesNeverBecomeReadyOrFailEveryShow) {
    TestModeAds never(TestModeAds::Mode::Never);
    never.Initialize("1234567", true);
    // Two seconds, twice the time after which the ready mode would have its video.
    Frames(120);
    EXPECT_FALSE(never.IsReady("rewardedVideo"));
    EXPECT_EQ(never.GetPlacementContent("rewardedVideo"), nullptr);

    TestModeAds failing(TestModeAds::Mode::Fail);
    failing.Initialize("1234567", true);
    Frames(61);
    ASSERT_TRUE(failing.IsReady("rewardedVideo"));
    ShowVideo(failing);
    // The callback is not called from inside Show, even when the show is bound to fail, so a
    // caller can finish its own work first.
    EXPECT_TRUE(results.empty()) << "results arrive in a later frame";
    Frames(2);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
}

TEST_F(TestModeAdsTest, ModeNamesParse) {
    // Left unset, since ParseMode fills it in when it knows the name. For an unknown name only the
    // return value counts.
    TestModeAds::Mode mode;
    EXPECT_TRUE(TestModeAds::ParseMode("never", mode));
    EXPECT_EQ(mode, TestModeAds::Mode::Never);
    EXPECT_TRUE(TestModeAds::ParseMode("fail", mode));
    EXPECT_TRUE(TestModeAds::ParseMode("ready", mode));
    EXPECT_FALSE(TestModeAds::ParseMode("sometimes", mode));
}
