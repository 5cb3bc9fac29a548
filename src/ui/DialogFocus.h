#pragma once
// A dialog's buttons from the keyboard. While its ModalMenu is the topmost open one, Enter or
// Space presses the focused button (the first one, top to bottom and left to right, until the
// player moves the focus), Tab / Shift+Tab and the arrow keys move the focus between its buttons
// and toggles (round), and a ring in the palette's Focus colour shows it once it has moved (a
// touch player never sees it). A button covered by something else (the test video) takes no key.
// Escape stays with ModalMenu, which closes the dialog where it may be cancelled. Add it beside
// the ModalMenu.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
class UiControl;
}  // namespace platform

namespace sumcross {

class DialogFocus : public platform::Component {
public:
    /// The name of the ring's object, a child of the focused button while shown.
    static constexpr const char* RING = "FocusRing";

    /// The buttons and toggles the keys reach now, in focus order (null when the dialog is
    /// closed or not on top).
    std::vector<platform::UiControl*> Controls() const;
    /// The control Enter would press now, or null.
    platform::UiControl* Focused() const;

    void Update() override;
    void OnDisable() override;

private:
    void ShowRing(platform::UiControl* on);

    int focus_ = 0;
    bool ringShown_ = false;
    platform::Ref<platform::SceneObject> ring_;
};

}  // namespace sumcross
