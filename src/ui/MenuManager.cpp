/*
 * Turns button actions into calls on the level loader, the scene manager and the ModalMenu of the
 * referenced objects. It holds no state beyond those references, and a menu that is not set up is
 * skipped.
 */
#include "ui/MenuManager.h"

#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/engine/GameEngine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "ui/ModalMenu.h"

namespace sumcross {

namespace {
// Null for an empty reference as well as for an object without a ModalMenu, so callers need one
// check.
ModalMenu* MenuOf(const platform::Ref<platform::SceneObject>& object) {
    return object ? object->GetComponent<ModalMenu>() : nullptr;
}
}  // namespace

void MenuManager::Play() {
    LevelManager::LoadCurrent();
}

void MenuManager::ExitLevel() {
    GameEngine* engine = GameEngine::Instance();
    // Resume comes before the load, so the map does not start in a paused game; other states are
    // left as they are.
    if (engine != nullptr && engine->GameState() == GameState::Paused) {
        Game::Resume();
    }
    platform::SceneManager::LoadScene(MAP_SCENE);
}

void MenuManager::ShowPauseMenu() {
    GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr || engine->GameState() != GameState::Playing) {
        return;
    }
    if (ModalMenu* menu = MenuOf(PauseMenu)) {
        menu->Show();
    }
}

void MenuManager::ShowWinMenu() {
    if (ModalMenu* menu = MenuOf(WinMenu)) {
        menu->Show();
    }
}

void MenuManager::ShowDailyWinMenu() {
    if (ModalMenu* menu = MenuOf(DailyWinMenu)) {
        menu->Show();
    }
}

void MenuManager::PlayAgain() {
    if (ModalMenu* menu = MenuOf(WinMenu)) {
        // Closing first lets the menu undo its own pause, if it made one, before the level loads.
        menu->Close();
    }
    LevelManager::LoadCurrent();
}

}  // namespace sumcross
