#pragma once
// A dialog: shows and hides one screen object, may pause the game, reacts to the back key.
//
// Menus are siblings under one parent; the topmost is the last child. Only the topmost
// cancellable menu closes on the back key, one frame after the press. The component's own object
// stays active while the menu is hidden: only `modalScreen` is switched.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class ModalMenu : public platform::Component {
public:
    bool pauseGame = true;      // showing pauses the game, closing resumes it
    bool cancellable = true;    // the back key closes it when open and topmost
    bool showOnEscape = false;  // the back key opens it when no menu is open
    platform::Ref<platform::SceneObject> modalScreen;

    void Show();
    void Close();
    bool IsOpen() const;
    bool IsLastSibling() const;
    platform::Task CloseOnNextFrame();

    /// True when a menu on an active object has its screen shown.
    static bool IsModalMenuOpen();
    /// The first open menu in the scene's order (not the topmost); null when none is open.
    static ModalMenu* GetActiveModalMenu();

    void Update() override;
};

}  // namespace sumcross
