/*
 * Finds the singleton by its object's name in the active scene; without that object the instance
 * becomes null.
 */
#include "game/engine/GameEngine.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace sumcross {

void GameEngine::Awake() {
    platform::SceneObject* holder = platform::SceneManager::ActiveScene().Find(OBJECT_NAME);
    gameEngineInstance = holder != nullptr ? holder->GetComponent<GameEngine>() : nullptr;
}

}  // namespace sumcross
