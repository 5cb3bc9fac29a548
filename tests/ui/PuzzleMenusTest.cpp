// The puzzle scene's menus and HUD through real presses: pause freezes time and tiles, Escape
// closes only the topmost menu, the exit resumes before the map loads, the sound toggle, the
// HUD filled on entry, BringToFront.
#include <gtest/gtest.h>

#include <functional>

#include "../board/PuzzleFixture.h"
#include "board/SimpleDraggable.h"
#include "game/Game.h"
#include "game/LastGameState.h"
#include "game/LevelManager.h"
#include "game/UserData.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiToggle.h"
#include "ui/BringToFront.h"
#include "ui/MenuManager.h"
#include "ui/SoundToggle.h"

using namespace sumcross;
using platform::SceneObject;
using platform::Time;

namespace {

// Plays the puzzle scene through taps, drags and back presses and checks what its menus do to
// time, the game state, the loaded scene and the mixer. A test starts a level, opens a dialog and
// reads the result from scene objects, which are looked up by name again after a load because the
// new scene has its own. The mixer's volume outlives a scene, so it is set to 0 dB before each
// test.
class PuzzleMenusTest : public testsupport::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        platform::Audio::Mixer().SetFloat(platform::AudioMixer::MASTER_VOLUME, 0);
    }
    static MenuManager* Menus() {
        return platform::SceneManager::ActiveScene().FindObjectOfType<MenuManager>();
    }
    static SceneObject* Named(const char* name) {
        return platform::SceneManager::ActiveScene().Find(name);
    }
};

TEST_F(PuzzleMenusTest, EntryFillsTheHudAndClearsTheJustCompletedLevel) {
    LastGameState::wonLevel = "+1";
    UserData::SetCurrentLevel("+ +1");
    // One win against a maximum of 1 fills the bar: value 1 of 1 below.
    UserData::SetLevelWins(1);
    StartLevel("+ +1");
    EXPECT_FALSE(LastGameState::wonLevel.has_value());
    EXPECT_EQ(Named("levelValue")->GetComponent<platform::UiLabel>()->Text(), "+ +1");
    const auto* bar = Named("levelProgressSlider")->GetComponent<platform::UiSlider>();
    EXPECT_EQ(bar->maxValue, 1);
    EXPECT_EQ(bar->Value(), 1);
    EXPECT_TRUE(Named("HintButton")->GetComponent<platform::UiButton>()->Enabled());
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
    EXPECT_EQ(Board().size(), 2u);
}

TEST_F(PuzzleMenusTest, PauseFreezesTimeAndTilesAndResumeLetsThemGoOn) {
    StartLevel("+1", std::vector<std::string>{"2+7=9"});
    SceneObject* tile = FreeTile('2');
    const glm::vec2 cell = Where(Board()[0][0]);
    // The drop is half a unit off the cell on both axes, which leaves the tile a distance to
    // travel for the pause to freeze.
    DragTile(tile, cell + glm::vec2(0.5f, 0.5f), 0);  // linked, still on its way in

    Tap("PauseButton");
    ASSERT_TRUE(MenuNamed("PauseMenu")->IsOpen());
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Paused);
    // Position and game time are taken after the tap, so whatever moved before the menu opened
    // does not count.
    const glm::vec2 frozen = Where(tile);
    const double gameTime = Time::GameTime();
    // Long enough to notice a tile that still moves: after the resume the same number of frames
    // brings it within 0.05 of the cell.
    Idle(30);
    EXPECT_EQ(Where(tile), frozen);
    EXPECT_EQ(Time::GameTime(), gameTime);

    // Under the dim layer the board takes no press; and a paused game picks nothing up.
    SceneObject* other = FreeTile('9');
    // Hides the screen without closing the menu, so the game stays paused while the press can get
    // through to the board. This tests the pause itself, apart from the dim layer that would stop
    // the press first.
    Menus()->PauseMenu->GetComponent<ModalMenu>()->modalScreen->SetActive(false);
    Press(Where(other));
    // Looked at while the press is held: the release always puts a tile back at z 0.
    EXPECT_FALSE(other->GetComponent<SimpleDraggable>()->dragging);
    EXPECT_EQ(other->Position().z, 0);
    Release();
    // The screen has to be back before the Resume button on it can be tapped.
    Menus()->PauseMenu->GetComponent<ModalMenu>()->modalScreen->SetActive(true);

    Tap("ResumeButton");
    EXPECT_FALSE(MenuNamed("PauseMenu")->IsOpen());
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
    Idle(30);
    EXPECT_NEAR(Where(tile).x, cell.x, 0.05f);
    EXPECT_NEAR(Where(tile).y, cell.y, 0.05f);
}

TEST_F(PuzzleMenusTest, EscapeClosesTheTopmostMenuOnly) {
    StartLevel("+1");
    Tap("PauseButton");
    // Shown from code while the pause menu is open, which makes it the last sibling and so the one
    // that Escape reaches.
    MenuNamed("HintConfirmationMenu")->Show();
    Back();
    Frame();
    EXPECT_FALSE(MenuNamed("HintConfirmationMenu")->IsOpen());
    EXPECT_TRUE(MenuNamed("PauseMenu")->IsOpen());
    Back();
    Frame();
    EXPECT_TRUE(MenuNamed("PauseMenu")->IsOpen()) << "the hidden hint menu stays the last sibling";
}

TEST_F(PuzzleMenusTest, HintButtonOpensTheConfirmationThatCancels) {
    StartLevel("+1");
    Tap("HintButton");
    ASSERT_TRUE(MenuNamed("HintConfirmationMenu")->IsOpen());
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Paused);
    Tap("HintCancelButton");
    EXPECT_FALSE(MenuNamed("HintConfirmationMenu")->IsOpen());
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing);
}

TEST_F(PuzzleMenusTest, PauseMenuOpensOnlyWhilePlaying) {
    StartLevel("+1");
    // Both states are set directly with no menu on screen, so the refusal can come only from the
    // state and not from a dialog already open.
    for (GameState state : {GameState::Win, GameState::Paused}) {
        GameEngine::Instance()->SetGameState(state);
        Menus()->ShowPauseMenu();
        EXPECT_FALSE(MenuNamed("PauseMenu")->IsOpen());
    }
}

TEST_F(PuzzleMenusTest, ExitFromThePauseMenuResumesThenLoadsTheMap) {
    StartLevel("+1");
    Tap("PauseButton");
    ASSERT_EQ(Time::TimeScale(), 0);
    Tap("PauseMapButton");
    // The time scale is not part of a scene: left at 0 by the pause, it would stop the map as
    // well.
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(platform::SceneManager::ActiveScene().Name(), "LevelsMap");
    // The engine went away with the puzzle scene, so code that runs on the map must expect a null
    // instance.
    EXPECT_EQ(GameEngine::Instance(), nullptr);
    Game::Pause();  // no puzzle scene: nothing to pause
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(PuzzleMenusTest, SoundToggleMutesAndUnmutesAndANewSceneShowsTheMute) {
    StartLevel("+1");
    Tap("PauseButton");
    // Starts at a value that neither check expects (-80 muted, 0 audible), so a read that writes
    // nothing cannot pass.
    float db = 1;
    Tap("SoundToggle");
    ASSERT_TRUE(platform::Audio::Mixer().GetFloat("MasterVolume", db));
    EXPECT_EQ(db, -80);
    EXPECT_FALSE(Named("SoundToggle")->FindChild("SoundOn")->ActiveSelf());
    EXPECT_TRUE(Named("SoundToggle")->FindChild("SoundOff")->ActiveSelf());

    Tap("ResumeButton");
    // Loads the scene again while muted. The new toggle has seen no tap and must take its state
    // from the mixer.
    StartLevel("+1");
    Tap("PauseButton");
    // On means muted: the toggle is on while its SoundOff picture shows.
    EXPECT_TRUE(Named("SoundToggle")->GetComponent<platform::UiToggle>()->IsOn());
    EXPECT_FALSE(Named("SoundToggle")->FindChild("SoundOn")->ActiveSelf());
    Tap("SoundToggle");
    ASSERT_TRUE(platform::Audio::Mixer().GetFloat("MasterVolume", db));
    EXPECT_EQ(db, 0);
    EXPECT_TRUE(Named("SoundToggle")->FindChild("SoundOn")->ActiveSelf());
}

// After any way out of a scene and into the next, the speaker shows what the mixer does, and
// the first tap on it does the opposite of what it shows.
TEST_F(PuzzleMenusTest, SoundToggleShowsTheMixerAfterEveryWayIntoAPuzzle) {
    // A path has to end in a puzzle scene with no dialog open, because the loop taps the pause
    // button right after it.
    struct Path {
        const char* what;
        std::function<void()> leave;  // starts in "+1" with the pause menu open and muted
    } paths[] = {
        {"pause menu, Map, Play",
         [this] {
             Tap("PauseMapButton");
             LevelManager::LoadCurrent();
             Frame();
         }},
        {"resume, win card, Map, Play",
         [this] {
             Tap("ResumeButton");
             // The level was started without given equations, so the solution to play is read from
             // the saved game.
             Fill(0, (*UserData::GetGameSave("+1")->equationStrings)[0]);
             Idle(30);
             // A failed assertion here leaves only this lambda; the loop still goes on to its own
             // checks.
             ASSERT_TRUE(MenuNamed("WinMenu")->IsOpen());
             Tap("WinMapButton");
             LevelManager::LoadCurrent();
             Frame();
         }},
        {"the level reloaded while the pause menu is open",
         [this] {
             // Nothing resumes first, so the new scene starts while the old one is still paused.
             LevelManager::LoadCurrent();
             Frame();
         }},
        {"Escape, Map from a new pause, Play",
         [this] {
             Back();
             // The close waits one frame after the press, so the pause button can be tapped again
             // only after these frames.
             Idle(2);
             Tap("PauseButton");
             Tap("PauseMapButton");
             LevelManager::LoadCurrent();
             Frame();
         }},
        {"the mixer unmuted elsewhere while the puzzle is shown",
         [this] {
             Tap("ResumeButton");
             // No scene is loaded on this path: the toggle that already exists has to notice the
             // change by the time the pause menu opens again.
             platform::Audio::Mixer().SetFloat(platform::AudioMixer::MASTER_VOLUME, 0);
         }},
        {"the mixer unmuted elsewhere (on the map) before the level",
         [this] {
             Tap("PauseMapButton");
             // There is no puzzle toggle to see this change, so a remembered mute would show the
             // wrong picture in the next level.
             platform::Audio::Mixer().SetFloat(platform::AudioMixer::MASTER_VOLUME, 0);
             LevelManager::LoadCurrent();
             Frame();
         }},
    };
    // Asks the mixer and not the toggle, so the two can be compared. A parameter that cannot be
    // read counts as not muted.
    const auto mixerMuted = [] {
        float db = 0;
        return platform::Audio::Mixer().GetFloat(platform::AudioMixer::MASTER_VOLUME, db) &&
               db <= SoundToggle::MUTED_DB;
    };
    for (const Path& path : paths) {
        // Some paths end muted. Without this the tap below would turn the sound on for the next
        // path instead of off.
        platform::Audio::Mixer().SetFloat(platform::AudioMixer::MASTER_VOLUME, 0);
        StartLevel("+1");
        Tap("PauseButton");
        Tap("SoundToggle");
        ASSERT_TRUE(mixerMuted()) << path.what;
        path.leave();
        ASSERT_NE(GameEngine::Instance(), nullptr) << path.what;
        Idle(2);
        Tap("PauseButton");
        ASSERT_TRUE(MenuNamed("PauseMenu")->IsOpen()) << path.what;
        // Read before the second tap and used as the expected value, since the first four paths
        // arrive muted and the last two audible.
        const bool muted = mixerMuted();
        SceneObject* toggle = Named("SoundToggle");
        EXPECT_EQ(toggle->GetComponent<platform::UiToggle>()->IsOn(), muted) << path.what;
        EXPECT_EQ(toggle->FindChild("SoundOn")->ActiveSelf(), !muted) << path.what;
        EXPECT_EQ(toggle->FindChild("SoundOff")->ActiveSelf(), muted) << path.what;
        Tap("SoundToggle");
        EXPECT_EQ(mixerMuted(), !muted) << path.what << ": the first tap must flip the sound";
        Tap("ResumeButton");
        // Drops the saved game so that the next path does not start from this one's, such as the
        // solved board of the win card path.
        UserData::SetGameSave(std::nullopt);
    }
}

TEST_F(PuzzleMenusTest, BringToFrontMovesItsObjectLastEachTimeItIsEnabled) {
    StartLevel("+1");
    SceneObject* menus = Named("Menus");
    SceneObject* first = menus->Child(0);
    // Adding the component enables it at once, so the object is last without a frame being run.
    auto* front = first->AddComponent<BringToFront>();
    EXPECT_EQ(first->SiblingIndex(), menus->ChildCount() - 1);
    // Another menu may take the last place while the component stays enabled: it moves its object
    // on enabling and does not hold it there.
    MenuNamed("WinMenu")->Show();
    EXPECT_NE(first->SiblingIndex(), menus->ChildCount() - 1);
    front->SetEnabled(false);
    front->SetEnabled(true);
    EXPECT_EQ(first->SiblingIndex(), menus->ChildCount() - 1);
}

}  // namespace
