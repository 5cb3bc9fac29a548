/*
 * Switches a dialog's screen object on and off and ties the game's pause to it. Whether a menu is
 * open is read from the screen's active flag and whether it is on top from the sibling order, so
 * neither is stored separately.
 */
#include "ui/ModalMenu.h"

#include "game/Game.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"

namespace sumcross {

void ModalMenu::Show() {
    if (pauseGame) {
        Game::Pause();
    }
    if (platform::SceneObject* screen = modalScreen.Get()) {
        screen->SetActive(true);
    }
    // Moving to the end makes this the topmost menu, the one that answers the back key.
    Object().SetAsLastSibling();
}

void ModalMenu::Close() {
    if (pauseGame) {
        Game::Resume();
    }
    if (platform::SceneObject* screen = modalScreen.Get()) {
        screen->SetActive(false);
    }
}

bool ModalMenu::IsOpen() const {
    const platform::SceneObject* screen = modalScreen.Get();
    return screen != nullptr && screen->ActiveSelf();
}

bool ModalMenu::IsLastSibling() const {
    const platform::SceneObject& self = Object();
    const int siblings = self.Parent() != nullptr
                             ? self.Parent()->ChildCount()
                             : static_cast<int>(self.GetScene().Roots().size());
    // A last child among 3 siblings has index 2, and 3 == 2 + 1. An object without a parent is
    // compared with the scene's roots.
    return siblings == self.SiblingIndex() + 1;
}

platform::Task ModalMenu::CloseOnNextFrame() {
    co_await platform::NextFrame{};
    Close();
}

bool ModalMenu::IsModalMenuOpen() {
    return GetActiveModalMenu() != nullptr;
}

ModalMenu* ModalMenu::GetActiveModalMenu() {
    for (ModalMenu* menu : platform::SceneManager::ActiveScene().FindObjectsOfType<ModalMenu>()) {
        if (menu->IsOpen()) {
            return menu;
        }
    }
    return nullptr;
}

void ModalMenu::Update() {
    if (IsOpen()) {
        if (cancellable && IsLastSibling() && platform::Input::BackWentDown()) {
            // Closing at once could let a showOnEscape menu updated later in this frame see the
            // same key press with no menu open, and show itself.
            StartTask(CloseOnNextFrame());
        }
    } else if (showOnEscape && platform::Input::BackWentDown() && !IsModalMenuOpen()) {
        Show();
    }
}

}  // namespace sumcross
