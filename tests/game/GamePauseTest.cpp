// Pausing and resuming through the scene's GameEngine.
#include <gtest/gtest.h>

#include "../platform/EngineTestSupport.h"
#include "game/Game.h"
#include "game/engine/GameEngine.h"

using namespace sumcross;
using platform::Time;

namespace {

class GamePauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered under the puzzle scene's name but holding nothing except an engine, so no
        // board or menu can change the state or the time scale.
        platform::SceneManager::RegisterScene("EmptySimple", [](platform::Scene& s) {
            s.CreateObject("GameEngine")->AddComponent<GameEngine>();
        });
        platform::SceneManager::LoadSceneNow("EmptySimple");
        engine = GameEngine::Instance();
        ASSERT_NE(engine, nullptr);
    }
    testsupport::EngineReset reset;
    // Not owned: it belongs to the scene's object and must not be used once another scene is
    // loaded.
    GameEngine* engine = nullptr;
};

}  // namespace

TEST_F(GamePauseTest, NewEngineStartsPausedAndIsTheRegisteredInstance) {
    EXPECT_EQ(engine->GameState(), GameState::Paused);
    EXPECT_EQ(GameEngine::gameEngineInstance.Get(), engine);
}

// Pauses do not nest: a single Resume undoes any number of them.
TEST_F(GamePauseTest, PauseTwiceThenResumeOnce) {
    // A new engine is already paused, so it has to be set playing before Pause has something to
    // change.
    engine->SetGameState(GameState::Playing);
    Game::Pause();
    Game::Pause();
    EXPECT_EQ(engine->GameState(), GameState::Paused);
    EXPECT_EQ(Time::TimeScale(), 0);
    Game::Resume();
    EXPECT_EQ(engine->GameState(), GameState::Playing);
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(GamePauseTest, WinAndPlayingAreLeftAloneByTheWrongCall) {
    struct Case {
        GameState state;
        void (*call)();
        // Chosen to differ from what the call would write: Pause sets 0 and Resume sets 1, so a
        // stray write shows against 1 and 0.5.
        float timeScaleBefore;
    };
    const Case cases[] = {
        {GameState::Win, &Game::Pause, 1},
        {GameState::Win, &Game::Resume, 0.5f},
        {GameState::Playing, &Game::Resume, 0.5f},
    };
    for (const Case& c : cases) {
        engine->SetGameState(c.state);
        Time::SetTimeScale(c.timeScaleBefore);
        c.call();
        EXPECT_EQ(engine->GameState(), c.state);
        EXPECT_EQ(Time::TimeScale(), c.timeScaleBefore);
    }
}

TEST_F(GamePauseTest, WithoutAGameEngineNothingHappens) {
    platform::SceneManager::RegisterScene("LevelsMap",
                                          [](platform::Scene& s) { s.CreateObject("map"); });
    platform::SceneManager::LoadSceneNow("LevelsMap");
    EXPECT_EQ(GameEngine::Instance(), nullptr);
    // Pause would set this to 0 if it acted without an engine.
    Time::SetTimeScale(1);
    Game::Pause();
    EXPECT_EQ(Time::TimeScale(), 1);
}
