/*
 * Switches between playing and paused, changing the time scale and the engine's state together;
 * each direction checks the state it starts from, so a repeated call has no effect.
 */
#include "game/Game.h"

#include "game/engine/GameEngine.h"
#include "platform/core/Time.h"

namespace sumcross {

void Game::Pause() {
    GameEngine* engine = GameEngine::Instance();
    if (engine != nullptr && engine->GameState() == GameState::Playing) {
        platform::Time::SetTimeScale(0);
        engine->SetGameState(GameState::Paused);
    }
}

void Game::Resume() {
    GameEngine* engine = GameEngine::Instance();
    if (engine != nullptr && engine->GameState() == GameState::Paused) {
        platform::Time::SetTimeScale(1);
        engine->SetGameState(GameState::Playing);
    }
}

}  // namespace sumcross
