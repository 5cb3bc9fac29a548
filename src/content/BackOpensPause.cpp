/*
 * Sets the pause menu's Escape switch each frame from the game state, and clears it when no engine
 * exists.
 */
#include "content/BackOpensPause.h"

#include "game/engine/GameEngine.h"
#include "ui/ModalMenu.h"

namespace sumcross::content {

void BackOpensPause::Update() {
    if (ModalMenu* menu = pauseMenu.Get()) {
        const GameEngine* engine = GameEngine::Instance();
        menu->showOnEscape = engine != nullptr && engine->GameState() == GameState::Playing;
    }
}

}  // namespace sumcross::content
