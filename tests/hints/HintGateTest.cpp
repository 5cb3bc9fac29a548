// The rewarded-video gate in the real puzzle scene, pressed through its buttons: the hint button
// opens the confirmation, "Watch a video" shows the video, and only a video watched to its end
// gives a hint; no video ready swaps the confirmation for the error dialog.
#include <gtest/gtest.h>

#include "HintFixture.h"
#include "content/HintContent.h"
#include "game/GameSettings.h"
#include "hints/HintWidgetNames.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiElement.h"

using namespace sumcross;
using platform::ShowResult;

namespace {

// Taps real scene buttons to reach the point where a video is asked for, then ends the video by
// calling Finish on a recording ad service. Each test starts on a "2+7=9" board; AskForAHint
// covers the two taps, and the result handed to Finish decides what follows. Flags such as ready,
// hasContent and showable must be set before the confirm tap to affect that request. Outcomes are
// read from the menus, the game state, the running hint tasks and the number of linked cells, the
// last of these after Settle or some idle frames.
class HintGateTest : public testsupport::HintFixture {
protected:
    void SetUp() override {
        HintFixture::SetUp();
        // The id has to be in place before the level starts: the first test takes no further step
        // and expects the service to be initialized with it already.
        GameSettings::SetAdsGameId("1234567");
        StartLevel("+1", std::vector<std::string>{"2+7=9"});
    }
    void TearDown() override {
        // The id is a static setting, so it is cleared here to keep it out of the next test.
        GameSettings::SetAdsGameId(std::nullopt);
        HintFixture::TearDown();
    }
    static ModalMenu* Confirmation() { return MenuNamed("HintConfirmationMenu"); }
    static ModalMenu* ErrorDialog() { return MenuNamed("HintErrorRetryDialog"); }
    /// Hint button, then "Watch a video".
    void AskForAHint() {
        Tap("HintButton");
        // ASSERT needs a void function and leaves only this helper when it fails; the calling test
        // still goes on to its next line.
        ASSERT_TRUE(Confirmation()->IsOpen());
        Tap(HINT_CONFIRM_BUTTON);
    }
};

TEST_F(HintGateTest, TheServiceStartsWithTheGameIdInTestMode) {
    EXPECT_EQ(ads->initializeCalls, 1);
    EXPECT_EQ(ads->gameId, "1234567");
    EXPECT_TRUE(ads->testMode);
    EXPECT_EQ(Hints()->hintConfirmationMenu.Get(), Confirmation());
}

TEST_F(HintGateTest, TheHintButtonOpensTheConfirmationWhichPausesTheGame) {
    Tap("HintButton");
    EXPECT_TRUE(Confirmation()->IsOpen());
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Paused);
    Tap("HintCancelButton");
    EXPECT_FALSE(Confirmation()->IsOpen());
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
    EXPECT_TRUE(ads->shownPlacements.empty()) << "cancelling shows no video";
}

TEST_F(HintGateTest, AFinishedVideoGivesExactlyOneHintAndClosesTheConfirmation) {
    AskForAHint();
    // Comparing the whole list proves both the placement and that one tap showed exactly one
    // video.
    ASSERT_EQ(ads->shownPlacements, std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(ads->readyAsked.back(), "rewardedVideo");
    EXPECT_TRUE(Confirmation()->IsOpen()) << "the menu stays open while the video plays";
    Idle(5);
    EXPECT_EQ(LinkedCells(), 0);

    ads->Finish(ShowResult::Finished);
    EXPECT_FALSE(Confirmation()->IsOpen());
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
    // Read before Settle, while the glide is still under way. The board was empty, so there is one
    // glide in and no wrong tile to move out.
    EXPECT_EQ(Hints()->RunningTaskCount(), 1);
    Settle();
    ASSERT_EQ(LinkedCells(), 1);
    const std::string solution = "2+7=9";
    // The hinted cell is drawn at random, so the loop looks for the one linked cell and checks its
    // tile against the same index: cell 2, for example, must hold '7'.
    for (size_t j = 0; j < solution.size(); ++j) {
        if (const MathObject* tile = Linked(Board()[0][j])) {
            EXPECT_EQ(tile->MathSymbol, solution[j]);
            EXPECT_LE(glm::length(Where(&tile->Object()) - Where(Board()[0][j])), 0.1f);
        }
    }
    Idle(60);
    EXPECT_EQ(LinkedCells(), 1) << "one video, one hint";
}

TEST_F(HintGateTest, SkippedAndFailedVideosAreLoggedAndGiveNoHint) {
    struct Case {
        ShowResult result;
        platform::LogLevel level;
        const char* message;
    };
    for (const Case& c :
         {Case{ShowResult::Skipped, platform::LogLevel::Warning,
               "The player skipped the video - DO NOT REWARD!"},
          Case{ShowResult::Failed, platform::LogLevel::Error, "Video failed to show"}}) {
        AskForAHint();
        // Capturing begins after the taps, so the message found must come from Finish. Both cases
        // run in one scene, and the second can start only because the first closed the menu and
        // resumed play.
        testsupport::LogCapture log;
        ads->Finish(c.result);
        EXPECT_TRUE(log.Contains(c.level, c.message)) << c.message;
        EXPECT_FALSE(Confirmation()->IsOpen());
        EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
        EXPECT_EQ(Hints()->RunningTaskCount(), 0);
        Idle(40);
        EXPECT_EQ(LinkedCells(), 0) << c.message;
    }
}

TEST_F(HintGateTest, NoVideoReadySwapsTheConfirmationForTheErrorDialog) {
    ads->ready = false;
    AskForAHint();
    EXPECT_FALSE(Confirmation()->IsOpen());
    EXPECT_TRUE(ErrorDialog()->IsOpen());
    // One menu has replaced the other, and the game must still be paused after the swap.
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Paused);
    EXPECT_TRUE(ads->shownPlacements.empty());

    // "Try again" asks once more; with a video ready by then the hint follows.
    ads->ready = true;
    Tap(HINT_RETRY_BUTTON);
    EXPECT_FALSE(ErrorDialog()->IsOpen());
    // Trying again leads back to the confirmation, not straight to a video, so a second confirm
    // tap is needed before Finish.
    EXPECT_TRUE(Confirmation()->IsOpen());
    Tap(HINT_CONFIRM_BUTTON);
    ads->Finish(ShowResult::Finished);
    EXPECT_FALSE(ModalMenu::IsModalMenuOpen());
    Settle();
    EXPECT_EQ(LinkedCells(), 1);
}

TEST_F(HintGateTest, TheErrorDialogCloses) {
    ads->ready = false;
    AskForAHint();
    ASSERT_TRUE(ErrorDialog()->IsOpen());
    Tap("HintErrorCloseButton");
    EXPECT_FALSE(ModalMenu::IsModalMenuOpen());
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
    EXPECT_EQ(LinkedCells(), 0);
}

TEST_F(HintGateTest, ContentThatCannotBeShownDoesNothing) {
    struct Case {
        bool hasContent, showable;
    };
    // The ready flag keeps its default, with which other tests do get a video, so content is the
    // sole obstacle here and the error dialog is not expected.
    for (const Case c : {Case{false, false}, Case{true, false}}) {
        ads->hasContent = c.hasContent;
        ads->showable = c.showable;
        AskForAHint();
        EXPECT_TRUE(ads->shownPlacements.empty());
        EXPECT_TRUE(Confirmation()->IsOpen()) << "the confirmation stays open";
        EXPECT_FALSE(ErrorDialog()->IsOpen());
        // Closes the confirmation that stayed open, so that the next case starts from the hint
        // button again.
        Tap("HintCancelButton");
    }
}

TEST_F(HintGateTest, AFinishedVideoWithNoMenuOpenStillGivesTheHint) {
    AskForAHint();
    // The menu is closed while the video is still unfinished, so the reward cannot depend on
    // having a menu to close.
    Confirmation()->Close();
    ads->Finish(ShowResult::Finished);
    Settle();
    EXPECT_EQ(LinkedCells(), 1);
}

TEST_F(HintGateTest, AFinishedVideoOnACorrectBoardLogsAndStillClosesTheMenu) {
    Tap("HintButton");  // paused from here on: the full board is not yet a win
    const std::string solution = "2+7=9";
    for (size_t j = 0; j < solution.size(); ++j) {
        Put(solution[j], Board()[0][j]);
    }
    Tap(HINT_CONFIRM_BUTTON);
    testsupport::LogCapture log;
    ads->Finish(ShowResult::Finished);
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Info, "Failed to show hint: No placeholders available"));
    EXPECT_FALSE(Confirmation()->IsOpen());
    EXPECT_EQ(Hints()->RunningTaskCount(), 0);
}

TEST_F(HintGateTest, AResultAfterTheSceneIsGoneIsDropped) {
    AskForAHint();
    platform::SceneManager::LoadScene("LevelsMap");
    Frame();
    // Confirms that the old scene is really gone before the result arrives; without this the test
    // could pass with the manager still alive.
    ASSERT_EQ(GameEngine::Instance(), nullptr);
    ads->Finish(ShowResult::Finished);  // must not touch the destroyed HintManager
    // One more frame lets anything the late result may have queued come to light.
    Frame();
}

TEST_F(HintGateTest, TheMenusButtonsLieOnTheirCardsAndApart) {
    Tap("HintButton");
    Idle(20);  // the menu's show animation has ended
    struct Menu {
        const char* menu;
        std::vector<const char*> buttons;
    };
    for (const Menu& m :
         {Menu{"HintConfirmationMenu", {"HintConfirmButton", "HintCancelButton"}},
          Menu{"HintErrorRetryDialog", {"HintRetryButton", "HintErrorCloseButton"}}}) {
        MenuNamed(m.menu)->Show();
        platform::SceneObject* card =
            platform::SceneManager::ActiveScene().Find(m.menu)->FindChild("Screen")->FindChild(
                "Card");
        // Rectangles are read after the show animation, since positions taken midway would not be
        // the final layout.
        Idle(20);
        const platform::UiRect cardRect = card->GetComponent<platform::UiElement>()->ScreenRect();
        std::vector<platform::UiRect> rects;
        for (const char* name : m.buttons) {
            platform::SceneObject* o = card->FindChild(name);
            ASSERT_NE(o, nullptr) << name;
            rects.push_back(o->GetComponent<platform::UiElement>()->ScreenRect());
            const platform::UiRect& r = rects.back();
            // Touching the card's edge counts as inside.
            EXPECT_TRUE(r.min.x >= cardRect.min.x && r.min.y >= cardRect.min.y &&
                        r.max.x <= cardRect.max.x && r.max.y <= cardRect.max.y)
                << name;
        }
        // The buttons must be apart vertically, in either order. Spans of 10 to 20 and 20 to 30
        // pass, 10 to 21 and 20 to 30 do not; two buttons side by side would fail as well.
        EXPECT_TRUE(rects[0].min.y >= rects[1].max.y || rects[1].min.y >= rects[0].max.y)
            << m.menu << ": the two buttons overlap";
        MenuNamed(m.menu)->Close();
    }
}

}  // namespace
