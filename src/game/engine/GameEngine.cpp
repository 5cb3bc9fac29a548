#include "game/engine/GameEngine.h"

#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace sumcross {

void GameEngine::Awake() {
    platform::SceneObject* holder = platform::SceneManager::ActiveScene().Find("GameEngine");
    gameEngineInstance = holder != nullptr ? holder->GetComponent<GameEngine>() : nullptr;
}

}  // namespace sumcross
