#pragma once
// An on/off switch: a release over it flips the state; handlers hear every change.
//
// Looks: the UiImage on the same object is its face (darkened while pressed); `checkmark`, if
// set, is shown while on and hidden while off. Switched off (SetEnabled(false)) it ignores
// presses and looks disabled.

#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/UiControl.h"

namespace platform {

class SceneObject;

class UiToggle : public UiControl {
public:
    /// Optional object whose active flag follows the state.
    Ref<SceneObject> checkmark;

    bool IsOn() const { return isOn_; }
    /// Changes the state; the handlers run only when it really changes.
    void SetIsOn(bool on);
    /// Changes the state without telling the handlers (setting up a scene).
    void SetIsOnWithoutNotify(bool on);
    /// Handlers get the new state, in the order added.
    void AddValueChangedHandler(std::function<void(bool)> handler);
    void RemoveAllValueChangedHandlers() { handlers_.clear(); }

    void Awake() override;

protected:
    void OnRelease(bool inside) override;

private:
    void ShowState();

    bool isOn_ = false;
    std::vector<std::function<void(bool)>> handlers_;
};

}  // namespace platform
